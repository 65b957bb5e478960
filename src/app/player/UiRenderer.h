#pragma once
// Draws the UI canvases in the engine's drawing order, and the player's own overlays (toasts,
// and the ad service's screens through PlayerWindow's overlay hook) with the same calls.
// Coordinates are the UI's screen pixels, origin bottom-left.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/player/FontCache.h"
#include "app/player/Gl.h"
#include "app/player/TextureLibrary.h"
#include "platform/core/Handles.h"
#include "platform/ui/Ui.h"

namespace quill {

class Engine;

class UiRenderer {
public:
    UiRenderer(TextureLibrary& textures, FontCache& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    bool ready() const { return programs_[0].id && programs_[1].id; }

    // Sets up a pass over the whole drawable; `screen` is the UI's size in its own pixels.
    void Begin(glm::vec2 screen, glm::ivec2 drawable);
    // Every canvas of the engine; `pressed` is the element the pointer holds down, drawn in
    // its pressed look.
    void DrawCanvases(Engine& engine, const ObjectRef& pressed);
    void End();
    // Draws both programs, opaque and blended, into one pixel of the drawable, so the driver's
    // first-draw work for them happens at start rather than in the first frame of a menu.
    void WarmUp(glm::ivec2 drawable);

    void FillRect(const Rect& r, glm::vec4 color);
    // A sprite of the assets by name (nine-sliced when it is a skin piece); a plain fill when
    // there is no such sprite.
    void DrawSprite(const Rect& r, const std::string& sprite, glm::vec4 color);
    void DrawTexture(const Rect& r, const Texture& t, glm::vec4 color, glm::vec2 uvMin = {0, 0},
                     glm::vec2 uvMax = {1, 1});
    // A skin piece drawn nine-sliced: corners `border` UI pixels across, edges stretched.
    void DrawSliced(const Rect& r, const Texture& t, glm::vec4 color, float border, bool plainMiddle = false);
    // Whether a sprite name is one of the skin's stretchable pieces (panel, button, chip, bar).
    static bool IsSliced(const std::string& sprite);
    // Text of `fontSize` UI pixels inside `r`, wrapped to its width and centred vertically.
    void DrawText(const Rect& r, const std::string& text, float fontSize, glm::vec4 color, TextAlign align);
    // Returns the text's size in UI pixels (zero when there is no font).
    glm::vec2 MeasureText(const std::string& text, float fontSize);

    glm::vec2 screen() const { return screen_; }
    // The draw calls since Begin.
    int drawCalls() const { return drawCalls_; }

    // How a button shows its state, as the usual colour-tint transition does.
    static glm::vec4 TintFor(const Selectable& s, bool pressed, glm::vec4 color);

private:
    void DrawGraphic(const Graphic& g, const Canvas& canvas, const ObjectRef& pressed);
    void SetClip(const std::optional<Rect>& clip);
    // Plain fills over the whole screen in a row (a menu's dim under a panel's dim) are laid
    // one over the other here and blended as one fill when anything else is drawn: a software
    // renderer pays for every full-screen blend.
    bool CoversScreen(const Rect& r) const;
    void FlushCover();

    TextureLibrary& textures_;
    FontCache& fonts_;
    // Plain colour and textured quads use separate programs, and blending is on only for
    // quads that need it: on a software renderer the per-pixel work is the frame's cost.
    struct Program {
        GLuint id = 0;
        GLint uScreen = -1, uTexture = -1;
    };
    // Quads are laid into one stream, drawn as one call while the program, blending, picture
    // and clip stay the same: a panel's nine pieces and the plain fills round it cost one draw,
    // where a software renderer pays a set-up for every call. `texture` matters only textured.
    void Use(int program, bool blend, GLuint texture);
    void AddQuad(const Rect& r, glm::vec4 color, glm::vec2 uvMin, glm::vec2 uvMax);
    void FlushQuads();
    static constexpr int kFloatsPerVertex = 8;  // position, texture place, colour
    std::vector<float> quads_;
    GLsizeiptr capacity_ = 0;
    GLuint texture_ = 0;
    Rect clip_{};
    int drawCalls_ = 0;
    Program programs_[2];
    int current_ = -1;
    int blending_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    glm::vec2 screen_{1};
    glm::vec2 pixelScale_{1};  // drawable pixels per UI pixel
    glm::ivec2 drawable_{1};
    bool clipping_ = false;
    std::optional<glm::vec4> cover_;  // the fills laid so far, not yet drawn
};

}  // namespace quill
