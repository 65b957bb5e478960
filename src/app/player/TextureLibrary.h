#pragma once
// GL textures of the sprite and texture files under assets/, loaded on first use by name.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "app/player/Gl.h"

namespace quill {

class PngImage;

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

class TextureLibrary {
public:
    explicit TextureLibrary(std::filesystem::path assetsDir);
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // A 1x1 white texture, so untextured quads use the same shader.
    const Texture& White();
    // The texture for a sprite name ("arrow", "ui/coin" or "coin.png"), or null when no file has
    // that name; a missing or unreadable file is reported once and then remembered as missing.
    const Texture* Find(const std::string& name);

    static Texture Upload(const PngImage& image, bool repeat);
    static void Release(Texture& texture);

private:
    std::filesystem::path dir_;
    Texture white_;
    std::unordered_map<std::string, Texture> loaded_;
};

}  // namespace quill
