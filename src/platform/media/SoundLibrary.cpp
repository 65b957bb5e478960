/*
 * Resolves a clip name to a file in one sound folder and to a playing time. Clips the bank makes
 * come first for existence and length, so a file with the same name is reached only through
 * FileOf. A file's length is read from its WAV header once and kept until SetDirectory changes the
 * folder and empties the cache. The folder and the cache are function-local statics, shared by all
 * calls.
 */
#include "platform/media/SoundLibrary.h"

#include "platform/media/SoundBank.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

namespace quill {
namespace {

std::filesystem::path& Dir() {
#ifdef QUILL_SOURCE_ASSETS
    static std::filesystem::path dir = std::filesystem::path(QUILL_SOURCE_ASSETS) / "sounds";
#else
    static std::filesystem::path dir = "assets/sounds";
#endif
    return dir;
}

std::map<std::string, double>& Lengths() {
    static std::map<std::string, double> lengths;
    return lengths;
}

// The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24 does
// not fit an int.
std::uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

// Walks the RIFF chunks for the format's byte rate and the data's size.
double WavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), 12) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return -1;
    std::uint32_t byteRate = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        std::array<unsigned char, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), 8)) return -1;
        const std::uint32_t size = Le32(head.data() + 4);
        if (std::memcmp(head.data(), "fmt ", 4) == 0 && size >= 16) {
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), 16)) return -1;
            byteRate = Le32(fmt.data() + 8);
            // Skips whatever follows the 16 bytes just read; RIFF pads odd-sized chunks to an even
            // length, hence the extra byte.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            // The format must come before the data, or the rate is still 0 and the length unknown.
            // 176400 bytes at 88200 bytes a second give 2 seconds.
            return byteRate > 0 ? double(size) / byteRate : -1;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return -1;
}

}  // namespace

void SoundLibrary::SetDirectory(std::filesystem::path dir) {
    Dir() = std::move(dir);
    Lengths().clear();
}

const std::filesystem::path& SoundLibrary::Directory() { return Dir(); }

std::filesystem::path SoundLibrary::FileOf(const std::string& clip) {
    // A clip is a plain name: nothing outside the sound folder is reachable through it.
    if (clip.empty() || clip.find('/') != std::string::npos || clip.find('\\') != std::string::npos ||
        clip.find("..") != std::string::npos)
        return {};
    std::error_code ec;
    for (const auto& f : {Dir() / (clip + ".wav"), Dir() / clip})
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

bool SoundLibrary::Has(const std::string& clip) { return SoundBank::Find(clip) || !FileOf(clip).empty(); }

double SoundLibrary::Length(const std::string& clip) {
    if (const SoundClipInfo* made = SoundBank::Find(clip)) return made->seconds;
    auto& lengths = Lengths();
    if (auto it = lengths.find(clip); it != lengths.end()) return it->second;
    const auto file = FileOf(clip);
    const double seconds = file.empty() ? -1 : WavSeconds(file);
    // A failure is kept as -1 too, so a missing file is not looked for again until the folder is
    // set.
    lengths[clip] = seconds;
    return seconds;
}

}  // namespace quill
