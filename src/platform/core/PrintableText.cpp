/*
 * Walks the input once from left to right and chooses by the first byte at each position:
 * printable ASCII is copied, other ASCII becomes an escape, and a byte from 0x80 up is first
 * measured by Utf8Length. A length of 0 uses up one byte only, so reading picks up again at the
 * very next one.
 */
#include "platform/core/PrintableText.h"

#include <fmt/format.h>

namespace quill {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `rest`, or 0 when it is not one
// (a stray continuation byte, a sequence cut short, an overlong form or a surrogate).
std::size_t Utf8Length(std::string_view rest) {
    // `rest` must not be empty, as byte(0) is read without a test.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80-9F would spell a code point below U+0800 in three bytes, and ED A0-BF would be a
        // surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so byte(1) is not read past the end: E2 82 alone has size 2,
    // below 3, and gives 0.
    if (rest.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        switch (c) {
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\v':
                out += "\\v";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default: break;
        }
        if (c < 0x80) {
            out += fmt::format("\\x{:02x}", c);
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(text.substr(i));
        if (length == 0) {
            out += fmt::format("\\x{:02x}", c);
            ++i;
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace quill
