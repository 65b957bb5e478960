/*
 * Turns image names into GL textures and keeps each result for the library's lifetime. Find
 * answers from the cache first, and otherwise reads a PNG from the assets folder and passes it to
 * Upload. Deletion happens in the destructor through Release, so the GL context must still be
 * current then.
 */
#include "app/player/TextureLibrary.h"

#include <iostream>

#include "app/player/PngImage.h"

namespace quill {

TextureLibrary::TextureLibrary(std::filesystem::path assetsDir) : dir_(std::move(assetsDir)) {}

TextureLibrary::~TextureLibrary() {
    Release(white_);
    for (auto& [name, t] : loaded_) Release(t);
}

Texture TextureLibrary::Upload(const PngImage& image, bool repeat) {
    Texture t;
    t.width = image.width;
    t.height = image.height;
    gl::GenTextures(1, &t.id);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.rgba.data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

void TextureLibrary::Release(Texture& texture) {
    if (texture.id) gl::DeleteTextures(1, &texture.id);
    texture = {};
}

const Texture& TextureLibrary::White() {
    if (!white_.id) {
        PngImage one(1, 1);
        std::fill(one.rgba.begin(), one.rgba.end(), 255);
        white_ = Upload(one, true);
    }
    return white_;
}

const Texture* TextureLibrary::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.id ? &it->second : nullptr;
    // The empty entry goes in before the checks, so a failed lookup leaves id 0 behind and later
    // calls return null without touching the disk.
    Texture& slot = loaded_[name];
    // Names come from scene data: only plain relative names inside the assets folder are looked up.
    const std::filesystem::path rel(name);
    if (rel.is_absolute() || name.find("..") != std::string::npos) return nullptr;
    // "arrow" tries sprites/arrow, sprites/arrow.png, arrow, then arrow.png; the first regular
    // file decides, even if it cannot be decoded.
    for (const auto& candidate :
         {dir_ / "sprites" / rel, dir_ / "sprites" / (name + ".png"), dir_ / rel, dir_ / (name + ".png")}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        auto image = PngImage::Read(candidate);
        if (!image) {
            std::cerr << image.error().ToString() << "\n";
            return nullptr;
        }
        slot = Upload(*image, true);
        return &slot;
    }
    return nullptr;
}

}  // namespace quill
