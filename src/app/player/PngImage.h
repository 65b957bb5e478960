#pragma once
// 8-bit RGBA images and their PNG files: screenshots out, sprites in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Expected.h"

namespace quill {

class PngImage {
public:
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    PngImage() = default;
    PngImage(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }

    // Reads 8-bit greyscale, RGB, RGBA and grey-alpha files without interlacing, which is
    // what image tools write for small sprites; anything else is an error naming the file.
    static Expected<PngImage> Read(const std::filesystem::path& file);
    // The PNG file's bytes; empty for an image without pixels.
    std::string Encode() const;
    // Replaces `file` whole (through a temporary name, never through a link at that name).
    Expected<void> Write(const std::filesystem::path& file) const;
    // Creates `file`, or a name like it when that one is taken (by a link too); returns the name.
    Expected<std::filesystem::path> WriteNew(const std::filesystem::path& file) const;
};

}  // namespace quill
