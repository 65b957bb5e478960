#pragma once
// Text drawn with DejaVu Sans: each distinct (text, pixel size, wrap width, alignment) becomes a
// white texture that the UI shader tints; entries unused for a while are dropped, so a
// counting timer does not pile up textures. Each also knows the box its glyphs' ink fills, so
// the UI blends only that, and samples it pixel for pixel (nearest, which costs a software
// renderer less than linear filtering and gives the same picture drawn at its own size).
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "app/player/TextureLibrary.h"

typedef struct _TTF_Font TTF_Font;

namespace quill {

enum class TextAlign { Left, Center, Right };

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    struct Text {
        Texture texture;
        // Where the ink lies, in the texture's pixels from its top-left corner: [inkMin, inkMax).
        glm::ivec2 inkMin{0}, inkMax{0};
    };

    bool available() const { return ready_; }
    // Null for empty text or when the font cannot be used.
    const Text* Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    // Call once a frame: forgets textures not asked for during the last few seconds of frames.
    void EndFrame();

    static const char* FontFile();

private:
    struct Entry {
        Text text;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* FontFor(int pixelSize);

    bool ready_ = false;
    std::uint64_t frame_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
};

}  // namespace quill
