/*
 * Turns strings into white textures and keeps them for reuse across frames. Get looks up the
 * request and on a miss renders it with SDL_ttf, measures the inked box and uploads the pixels.
 * The constructor finds the font file and starts SDL_ttf; if either fails, ready_ stays false and
 * Get returns null. EndFrame advances the frame count that Get stamps on entries and removes old
 * ones, so a pointer from Get should not be kept past it.
 */
#include "app/player/FontCache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/player/PngImage.h"

namespace quill {

const char* FontCache::FontFile() {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return nullptr;
}

FontCache::FontCache() {
    if (!FontFile()) {
        std::cerr << "DejaVuSans.ttf is missing (Debian package fonts-dejavu-core): texts are not drawn\n";
        return;
    }
    if (TTF_Init() != 0) {
        std::cerr << "the font library cannot start: " << TTF_GetError() << "\n";
        return;
    }
    ready_ = true;
}

FontCache::~FontCache() {
    for (auto& [key, e] : entries_) TextureLibrary::Release(e.text.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::FontFor(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(FontFile(), pixelSize);
    if (!font) std::cerr << FontFile() << ": " << TTF_GetError() << "\n";
    // A failed open is stored as null too, so the same size is not tried or reported again.
    fonts_[pixelSize] = font;
    return font;
}

const FontCache::Text* FontCache::Get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align) {
    if (!ready_ || text.empty()) return nullptr;
    // Clamping before the key is built lets sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
    const auto key = std::make_tuple(text, pixelSize, wrapWidth, int(align));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text.texture.id ? &it->second.text : nullptr;
    }
    // The entry is made before rendering, so a failure below leaves one without a texture, and
    // later calls return null without rendering again until it is dropped.
    Entry& entry = entries_[key];
    entry.lastUsed = frame_;
    TTF_Font* font = FontFor(pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth));
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    PngImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because the surface's pitch may be wider than its pixels.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    glm::ivec2 lo(image.width, image.height), hi(0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y)[3] != 0)
                lo = glm::min(lo, glm::ivec2(x, y)), hi = glm::max(hi, glm::ivec2(x + 1, y + 1));
    // With no ink, as for a lone space, lo is still the image size and hi is 0, so the min puts
    // both corners at 0 and the box is empty.
    entry.text.inkMin = glm::min(lo, hi);
    entry.text.inkMax = hi;
    entry.text.texture = TextureLibrary::Upload(image, false);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return &entry.text;
}

void FontCache::EndFrame() {
    ++frame_;
    constexpr std::uint64_t keep = 240;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The sweep runs every 60th frame: an entry last used at frame 10 survives frame 240, 230
        // frames on, and goes at frame 300.
        if (frame_ - it->second.lastUsed > keep) {
            TextureLibrary::Release(it->second.text.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quill
