#pragma once
// GL textures of the sprite and texture files under assets/, loaded on first use by name.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/player/Gl.h"

namespace quill {

class PngImage;

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// Where a picture has ink, band by band of its rows (top first): in band k, of rows
// [k * rows, (k + 1) * rows), a pixel drawn from the picture with linear filtering can take
// colour only from texels [from, to) across. Outside every band's span all it gives is
// transparent, so what draws it may leave that part out.
struct InkBands {
    int rows = 1;
    std::vector<glm::ivec2> spans;  // empty span: from >= to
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

    // The ink of a sprite found by Find; null for any other texture.
    const InkBands* InkOf(const Texture& texture) const;

    static Texture Upload(const PngImage& image, bool repeat);
    // The bands of an image drawn with repeat wrapping (a sample at one edge reads the other).
    static InkBands FindInk(const PngImage& image);
    static void Release(Texture& texture);

private:
    std::filesystem::path dir_;
    Texture white_;
    std::unordered_map<std::string, Texture> loaded_;
    std::unordered_map<GLuint, InkBands> ink_;
};

}  // namespace quill
