#include "app/player/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = texture(uTexture, vUv) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

TextAlign AlignOf(const std::string& a) {
    if (a.find("left") != std::string::npos || a.find("Left") != std::string::npos) return TextAlign::Left;
    if (a.find("right") != std::string::npos || a.find("Right") != std::string::npos) return TextAlign::Right;
    return TextAlign::Center;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const glm::vec2 lo = glm::max(a->min, b.min);
    const glm::vec2 hi = glm::max(lo, glm::min(a->min + a->size, b.min + b.size));
    return Rect{lo, hi - lo};
}

// A button tints the image on its own object; a slider's tint would go to its handle, which
// these scenes do not have, so its track keeps its colour.
const Button* OwnButton(const GameObject& o) { return o.GetComponent<Button>(); }

}  // namespace

UiRenderer::UiRenderer(TextureLibrary& textures, FontCache& fonts) : textures_(textures), fonts_(fonts) {
    for (int i = 0; i < 2; ++i) {
        Program& p = programs_[i];
        const Expected<GLuint> built = gl::BuildProgram(kVertex, kFragment, i ? "#define TEXTURED 1\n" : "");
        if (!built) {
            std::cerr << "the UI shader does not build: " << built.error().ToString() << "\n";
            return;
        }
        p.id = *built;
        p.uScreen = gl::GetUniformLocation(p.id, "uScreen");
        p.uTexture = gl::GetUniformLocation(p.id, "uTexture");
    }
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(float) * kFloatsPerVertex;
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 2));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 4));
    gl::EnableVertexAttribArray(2);
    gl::BindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    for (auto& p : programs_)
        if (p.id) gl::DeleteProgram(p.id);
}

void UiRenderer::Begin(glm::vec2 screen, glm::ivec2 drawable) {
    screen_ = glm::max(screen, glm::vec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
    pixelScale_ = glm::vec2(drawable_) / screen_;
    gl::Viewport(0, 0, drawable_.x, drawable_.y);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& p : programs_) {
        gl::UseProgram(p.id);
        gl::Uniform2f(p.uScreen, screen_.x, screen_.y);
        gl::Uniform1i(p.uTexture, 0);
    }
    current_ = 1;
    blending_ = 0;
    texture_ = 0;
    quads_.clear();
    drawCalls_ = 0;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void UiRenderer::Use(int program, bool blend, GLuint texture) {
    if (program == 0) texture = 0;
    if (program == current_ && int(blend) == blending_ && texture == texture_) return;
    FlushQuads();
    if (program != current_) gl::UseProgram(programs_[program].id);
    current_ = program;
    if (int(blend) != blending_) blend ? gl::Enable(GL_BLEND) : gl::Disable(GL_BLEND);
    blending_ = int(blend);
    texture_ = texture;
}

void UiRenderer::AddQuad(const Rect& r, glm::vec4 color, glm::vec2 uvMin, glm::vec2 uvMax) {
    const float x0 = r.min.x, y0 = r.min.y, x1 = r.min.x + r.size.x, y1 = r.min.y + r.size.y;
    // Images are stored top row first, so the top edge takes v = uvMin.y.
    const float corners[4][4] = {
        {x0, y0, uvMin.x, uvMax.y}, {x1, y0, uvMax.x, uvMax.y}, {x1, y1, uvMax.x, uvMin.y}, {x0, y1, uvMin.x, uvMin.y}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        quads_.insert(quads_.end(), corners[k], corners[k] + 4);
        quads_.insert(quads_.end(), {color.r, color.g, color.b, color.a});
    }
}

void UiRenderer::FlushQuads() {
    if (quads_.empty()) return;
    // Bound here, as a picture made since the quads were laid (a new line of text) binds its own.
    if (texture_) gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = GLsizeiptr(quads_.size() * sizeof(float));
    // A fresh store each time, so the driver need not wait for the draw that read the last one.
    gl::BufferData(GL_ARRAY_BUFFER, std::max(bytes, capacity_), nullptr, GL_STREAM_DRAW);
    capacity_ = std::max(bytes, capacity_);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, quads_.data());
    gl::DrawArrays(GL_TRIANGLES, 0, GLsizei(quads_.size() / kFloatsPerVertex));
    ++drawCalls_;
    quads_.clear();
}

void UiRenderer::End() {
    FlushCover();
    FlushQuads();
    SetClip(std::nullopt);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

void UiRenderer::WarmUp(glm::ivec2 drawable) {
    Begin(glm::vec2(drawable), drawable);
    const Rect pixel{{0, 0}, {1, 1}};
    FillRect(pixel, {1, 1, 1, 1});
    FillRect(pixel, {1, 1, 1, 0.5f});
    DrawTexture(pixel, textures_.White(), {1, 1, 1, 1});
    DrawTexture(pixel, textures_.White(), {1, 1, 1, 0.5f});
    End();
}

void UiRenderer::SetClip(const std::optional<Rect>& clip) {
    if (clip) FlushCover();
    const bool same = clip ? clipping_ && clip_.min == clip->min && clip_.size == clip->size : !clipping_;
    if (same) return;
    FlushQuads();
    if (clip) clip_ = *clip;
    if (!clip) {
        if (clipping_) gl::Disable(GL_SCISSOR_TEST);
        clipping_ = false;
        return;
    }
    if (!clipping_) gl::Enable(GL_SCISSOR_TEST);
    clipping_ = true;
    const glm::vec2 lo = glm::floor(clip->min * pixelScale_);
    const glm::vec2 hi = glm::ceil((clip->min + clip->size) * pixelScale_);
    gl::Scissor(GLint(lo.x), GLint(lo.y), GLsizei(std::max(0.0f, hi.x - lo.x)), GLsizei(std::max(0.0f, hi.y - lo.y)));
}

void UiRenderer::DrawTexture(const Rect& r, const Texture& t, glm::vec4 color, glm::vec2 uvMin, glm::vec2 uvMax) {
    if (!ready() || r.size.x <= 0 || r.size.y <= 0 || color.a <= 0) return;
    const bool textured = t.id != textures_.White().id;
    if (!textured && !clipping_ && CoversScreen(r)) {
        // `color` over the fills laid so far, as the blend would put it: alpha a + a0 (1 - a),
        // colour weighted by each fill's share.
        if (!cover_) {
            cover_ = color;
            return;
        }
        const glm::vec4 under = *cover_;
        const float a = color.a + under.a * (1 - color.a);
        const glm::vec3 rgb = (glm::vec3(color) * color.a + glm::vec3(under) * under.a * (1 - color.a)) / a;
        cover_ = glm::vec4(rgb, a);
        return;
    }
    FlushCover();
    Use(textured ? 1 : 0, textured || color.a < 1, t.id);
    AddQuad(r, color, uvMin, uvMax);
}

bool UiRenderer::CoversScreen(const Rect& r) const {
    return r.min.x <= 0 && r.min.y <= 0 && r.min.x + r.size.x >= screen_.x && r.min.y + r.size.y >= screen_.y;
}

void UiRenderer::FlushCover() {
    if (!cover_) return;
    const glm::vec4 color = *std::exchange(cover_, std::nullopt);
    const bool clipped = clipping_;
    FlushQuads();
    if (clipped) gl::Disable(GL_SCISSOR_TEST);
    Use(0, color.a < 1, 0);
    AddQuad({{0, 0}, screen_}, color, {0, 0}, {0, 0});
    FlushQuads();
    if (clipped) gl::Enable(GL_SCISSOR_TEST);
}

void UiRenderer::FillRect(const Rect& r, glm::vec4 color) { DrawTexture(r, textures_.White(), color); }

void UiRenderer::DrawSprite(const Rect& r, const std::string& sprite, glm::vec4 color) {
    const Texture* t = textures_.Find(sprite);
    if (!t) return FillRect(r, color);
    if (IsSliced(sprite)) return DrawSliced(r, *t, color, std::min(22.0f * screen_.y / 720.0f, r.size.y * 0.5f));
    DrawTexture(r, *t, color);
}

bool UiRenderer::IsSliced(const std::string& sprite) {
    for (const char* name :
         {"panel", "panel_dark", "button", "button_pressed", "button_disabled", "chip", "bar", "bar_fill", "rounded"})
        if (sprite == name) return true;
    return false;
}

void UiRenderer::DrawSliced(const Rect& r, const Texture& t, glm::vec4 color, float border, bool plainMiddle) {
    // Corners keep their size (up to half the rect), edges and middle stretch; the skin
    // pictures keep their corners in the outer 24 of 64 pixels.
    const float b = std::max(0.0f, std::min({border, r.size.x * 0.5f, r.size.y * 0.5f}));
    const float edge = 0.375f;
    const float xs[4] = {r.min.x, r.min.x + b, r.min.x + r.size.x - b, r.min.x + r.size.x};
    const float ys[4] = {r.min.y, r.min.y + b, r.min.y + r.size.y - b, r.min.y + r.size.y};
    const float us[4] = {0, edge, 1 - edge, 1};
    const float vs[4] = {1, 1 - edge, edge, 0};  // rows from the bottom; images start at the top
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            if (cell.size.x <= 0.01f || cell.size.y <= 0.01f) continue;
            // A picture that is plain white in the middle gets its middle as a plain fill: no
            // texture fetch, and no blending when the colour is opaque.
            if (plainMiddle && i == 1 && j == 1)
                FillRect(cell, color);
            else
                DrawTexture(cell, t, color, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
        }
}

glm::vec2 UiRenderer::MeasureText(const std::string& text, float fontSize) {
    const FontCache::Text* t = fonts_.Get(text, int(std::lround(fontSize * pixelScale_.y)), 0, TextAlign::Center);
    return t ? glm::vec2(t->texture.width, t->texture.height) / pixelScale_ : glm::vec2(0);
}

void UiRenderer::DrawText(const Rect& r, const std::string& text, float fontSize, glm::vec4 color, TextAlign align) {
    // Rasterised at the drawable's resolution so a scaled window keeps sharp glyphs.
    const int wrap = int(std::floor(r.size.x * pixelScale_.x));
    const FontCache::Text* t = fonts_.Get(text, int(std::lround(fontSize * pixelScale_.y)), wrap > 0 ? wrap : 0, align);
    if (!t || t->inkMax.x <= t->inkMin.x || t->inkMax.y <= t->inkMin.y) return;
    const glm::vec2 pixels(t->texture.width, t->texture.height);
    const glm::vec2 size = pixels / pixelScale_;
    float x = r.min.x + (r.size.x - size.x) * 0.5f;
    if (align == TextAlign::Left) x = r.min.x;
    if (align == TextAlign::Right) x = r.min.x + r.size.x - size.x;
    const float y = r.min.y + (r.size.y - size.y) * 0.5f;
    // Placed on whole drawable pixels, and only the inked part of the picture: the rest is
    // transparent, and blending it would cost as much as the glyphs.
    const glm::vec2 at = glm::round(glm::vec2(x, y) * pixelScale_);
    const glm::vec2 inkMin(t->inkMin), inkMax(t->inkMax);
    const glm::vec2 lo(at.x + inkMin.x, at.y + pixels.y - inkMax.y);  // texture rows run top down
    DrawTexture({lo / pixelScale_, (inkMax - inkMin) / pixelScale_}, t->texture, color, inkMin / pixels,
                inkMax / pixels);
}

glm::vec4 UiRenderer::TintFor(const Selectable& s, bool pressed, glm::vec4 color) {
    if (!s.interactable) return color * glm::vec4(0.78f, 0.78f, 0.78f, 0.5f);
    if (pressed) return color * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f);
    return color;
}

void UiRenderer::DrawCanvases(Engine& engine, const ObjectRef& pressed) {
    for (const auto& d : engine.ui().DrawList()) DrawGraphic(*d.graphic, *d.canvas, pressed);
    SetClip(std::nullopt);
    fonts_.EndFrame();
}

void UiRenderer::DrawGraphic(const Graphic& g, const Canvas& canvas, const ObjectRef& pressed) {
    const GameObject& object = g.gameObject();
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect(screen_);

    // Scroll views show their content only inside their own rect.
    std::optional<Rect> clip;
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        if (p->GetComponent<ScrollRect>())
            if (auto* prt = p->GetComponent<RectTransform>()) clip = Intersect(clip, prt->ScreenRect(screen_));
        if (p->GetComponent<Canvas>()) break;
    }
    SetClip(clip);

    if (auto* text = dynamic_cast<const Text*>(&g)) {
        DrawText(r, text->text, float(text->fontSize) * canvas.ScaleFor(screen_), text->color,
                 AlignOf(text->alignment));
        return;
    }
    auto* image = dynamic_cast<const Image*>(&g);
    if (!image) return;

    glm::vec4 color = image->color;
    std::string spriteName = image->sprite;
    if (const Button* own = OwnButton(object)) {
        // A button without a picture of its own wears the skin's button.
        if (spriteName.empty()) spriteName = "button";
        const bool held = pressed && pressed.get() == &object;
        color = TintFor(*own, held, color);
        // A skin sprite with a pressed or disabled look of its own shows that look.
        if (!spriteName.empty()) {
            const char* suffix = !own->interactable ? "_disabled" : held ? "_pressed" : nullptr;
            if (suffix && textures_.Find(spriteName + suffix)) spriteName += suffix;
        }
    }

    // An on-screen joystick without pictures wears the skin's base and knob, seen whatever
    // faint tint it was given as a plain square.
    if (spriteName.empty()) {
        auto isStick = [](const GameObject* o) {
            if (!o) return false;
            for (auto& c : o->components())
                if (c->type().name == "MobileJoystick") return true;
            return false;
        };
        if (isStick(&object)) {
            spriteName = "joystick";
            color.a = std::max(color.a, 0.85f);
        } else if (isStick(object.parent()) && !object.GetComponent<Text>()) {
            spriteName = "joystick_knob";
            color.a = std::max(color.a, 0.95f);
        }
    }

    const Texture* sprite = textures_.Find(spriteName);
    const Texture& texture = sprite ? *sprite : textures_.White();
    glm::vec2 uvMax{1, 1};
    // Scene files cannot set an image's kind ("type" names the component there), so any image
    // whose fill amount is below 1 shows as filled from the left.
    float fill = image->fillAmount();
    // A slider's "Fill" child shows its value, as slider prefabs are built.
    if (object.name() == "Fill")
        for (const GameObject* p = object.parent(); p; p = p->parent()) {
            if (auto* s = p->GetComponent<Slider>()) {
                const float span = s->maxValue - s->minValue;
                fill = span != 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
                break;
            }
            if (p->GetComponent<Canvas>()) break;
        }
    r.size.x *= fill;
    if (sprite && IsSliced(spriteName)) {
        // A filled skin piece keeps its rounded ends: the whole piece drawn over the filled part.
        DrawSliced(r, texture, color, 22.0f * canvas.ScaleFor(screen_), spriteName == "rounded");
    } else {
        uvMax.x = fill;
        DrawTexture(r, texture, color, {0, 0}, uvMax);
    }

    // A slider without a fill child of its own gets one drawn over its track.
    if (auto* s = object.GetComponent<Slider>()) {
        bool hasFill = false;
        std::vector<Image*> images;
        object.GetComponentsInChildren<Image>(images, true);
        for (auto* i : images) hasFill = hasFill || i->gameObject().name() == "Fill";
        if (!hasFill) {
            const float span = s->maxValue - s->minValue;
            const float t = span != 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
            Rect bar = rt->ScreenRect(screen_);
            const float inset = std::min(3.0f, bar.size.y * 0.2f);
            bar.min += glm::vec2(inset);
            bar.size = glm::max(bar.size - glm::vec2(2 * inset), glm::vec2(0));
            bar.size.x *= t;
            FillRect(bar, glm::vec4(0.36f, 0.78f, 0.42f, color.a));
        }
    }
}

}  // namespace quill
