/*
 * Converts between an RGBA pixel buffer in memory and the bytes of a PNG file. Encode builds the
 * complete file in memory, and Write and WriteNew hand that result to the file helpers, so an
 * image that cannot be encoded fails before either helper is called. Read goes the other way: it
 * gathers the compressed data from the chunks, inflates it in one call, undoes the row filters and
 * widens each pixel to four channels. Failures come back as SourceError values carrying the path.
 */
#include "app/player/PngImage.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "platform/services/DataFile.h"

namespace quill {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// Bytes widen to unsigned before the shift; a first byte of 0x80 or more would otherwise reach the
// sign bit of an int.
std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutU32(out, std::uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length. An empty IEND has length 0 and a CRC over its four type bytes.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Picks the neighbour closest to a + b - c. For a=10, b=20, c=12 the estimate is 18, the distances
// are 8, 2 and 6, and b wins. Ties must go to a, then b, or the decoded bytes differ from what the
// encoder meant.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::string PngImage::Encode() const {
    // The size test keeps the row indexing below in bounds; the empty string is the failure signal
    // the write methods check.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) return {};
    // Each row gets the "up" filter: flat UI colours then compress to almost nothing.
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &rgba[y * stride];
        // The first row is stored unfiltered, since there is no row above it in the buffer to
        // subtract. Differences wrap modulo 256: 5 below 10 is stored as 251, and adding 10 gives
        // 5 again.
        raw.push_back(y == 0 ? 0 : 2);
        for (std::size_t i = 0; i < stride; ++i)
            raw.push_back(y == 0 ? row[i] : std::uint8_t(row[i] - row[i - stride]));
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
    // compress2 replaced the worst-case bound with the real length, so the unused tail is dropped.
    packed.resize(packedSize);

    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
    std::vector<std::uint8_t> header;
    PutU32(header, std::uint32_t(width));
    PutU32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return std::string(out.begin(), out.end());
}

Expected<void> PngImage::Write(const std::filesystem::path& file) const {
    const std::string bytes = Encode();
    if (bytes.empty()) return SourceError{file.string(), 0, "the image has no pixels"};
    return ReplaceFile(file, bytes);
}

Expected<std::filesystem::path> PngImage::WriteNew(const std::filesystem::path& file) const {
    const std::string bytes = Encode();
    if (bytes.empty()) return SourceError{file.string(), 0, "the image has no pixels"};
    return WriteNewFileNamedLike(file, bytes);
}

Expected<PngImage> PngImage::Read(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) { return SourceError{file.string(), 0, why}; };
    std::ifstream f(file, std::ios::binary);
    if (!f) return fail("cannot read the file");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return fail("not a PNG file");

    int w = 0, h = 0, channels = 0;
    std::vector<std::uint8_t> packed;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = GetU32(&bytes[at]);
        // The 12 bytes are the length, type and CRC fields; length counts the data alone.
        if (at + 12 + length > bytes.size()) return fail("truncated chunk");
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const std::uint8_t* data = &bytes[at + 8];
        if (type == "IHDR") {
            if (length < 13) return fail("short header");
            w = int(GetU32(data));
            h = int(GetU32(data + 4));
            const int depth = data[8], colour = data[9], interlace = data[12];
            // Zero marks an unsupported colour type here, and after the loop it means no header
            // was found.
            channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
            if (depth != 8 || channels == 0 || interlace != 0)
                return fail("only 8-bit grey, RGB, RGBA and grey-alpha images without interlacing are read");
            // A size above the int range turns negative and is caught here too.
            if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail("unreasonable image size");
        } else if (type == "IDAT") {
            // Image data may be split over several chunks that form one zlib stream, so they are
            // joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    if (channels == 0) return fail("no image header");

    const std::size_t stride = std::size_t(w) * channels;
    std::vector<std::uint8_t> raw((stride + 1) * h);
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK || rawSize != raw.size())
        return fail("damaged image data");

    PngImage image(w, h);
    // A zeroed row stands in for the one above the first.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* src = &raw[y * (stride + 1) + 1];
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel one pixel back, taken from the decoded row
            // rather than the filtered source.
            const int a = i >= std::size_t(channels) ? row[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= std::size_t(channels) ? previous[i - channels] : 0;
            int predictor = 0;
            switch (filter) {
                case 0: predictor = 0; break;
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                case 3: predictor = (a + b) / 2; break;
                case 4: predictor = Paeth(a, b, c); break;
                default: return fail("unknown row filter");
            }
            row[i] = std::uint8_t(src[i] + predictor);
        }
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &row[std::size_t(x) * channels];
            std::uint8_t* q = image.At(x, y);
            if (channels >= 3) {
                q[0] = p[0], q[1] = p[1], q[2] = p[2];
                q[3] = channels == 4 ? p[3] : 255;
            } else {
                q[0] = q[1] = q[2] = p[0];
                q[3] = channels == 2 ? p[1] : 255;
            }
        }
        // The stale bytes now in row are harmless: each is overwritten before it is read.
        previous.swap(row);
    }
    return image;
}

}  // namespace quill
