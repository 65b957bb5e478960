#pragma once
// UI elements: canvases laid out in a reference resolution, rect elements, images, texts,
// buttons, sliders, scroll views and grid layouts.
//
// A canvas is drawn at the largest scale that fits its reference resolution into the device's
// safe area, and its reference area grows to the screen's aspect rather than being cropped: on a
// wider screen the canvas is wider, on a squarer one taller. Elements keep to the edges or the
// centre their anchors name, inside the safe area; an element that covers its whole canvas (a
// panel, a backdrop, a dimmer) still covers the whole screen, and its own elements keep to the
// safe area inside it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace quill {

struct Rect {
    glm::vec2 min{0}, size{0};
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    glm::vec2 center() const { return min + size * 0.5f; }
};

class Canvas : public Component {
public:
    // Expand: the reference area fits inside the safe area and grows to its aspect.
    // MatchWidthOrHeight: a blend of the width and height ratios (0 width, 1 height), in log space.
    enum class ScaleMode { Expand = 0, MatchWidthOrHeight = 1 };
    glm::vec2 referenceResolution{1280, 720};
    ScaleMode screenMatchMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    // Screen pixels per reference unit for a screen of this size with the given safe-area insets
    // (left, top, right, bottom, in pixels).
    float ScaleFor(glm::vec2 screen, glm::vec4 safeAreaInsets) const;
    // ... with the device's current insets.
    float ScaleFor(glm::vec2 screen) const;
    static void Declare(TypeBuilder<Canvas>& d);
};

// Placement of a UI element inside its parent's rect, the usual anchors-and-pivot model.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 anchoredPosition{0}, sizeDelta{100};
    // The rect in its canvas's reference units, origin bottom-left; the object's scale (and its
    // parents') scales it about its pivot.
    Rect CanvasRect() const;
    // The rect in screen pixels.
    Rect ScreenRect(glm::vec2 screen) const;
    // Where the pivot is on the screen, in pixels from the bottom-left; setting it moves the
    // element there (a dragged tool follows the finger) by changing its anchored position.
    glm::vec2 screenPosition() const;
    void SetScreenPosition(glm::vec2 pixels);
    // Moves the element by a displacement in canvas units, whatever its parents' scale.
    void MoveOnCanvas(glm::vec2 delta);
    Canvas* canvas() const;
    static void Declare(TypeBuilder<RectTransform>& d);

private:
    // The element's unscaled rect in its own local units, and how local units map onto the
    // canvas: canvas point = offset + scale * local point.
    struct Frame {
        Rect local;
        glm::vec2 offset{0}, scale{1};
        // The element spans its whole canvas (and so the screen) untransformed; what it holds,
        // unless it covers the canvas too, is placed inside the safe area.
        bool cover = false;
        Rect safe;  // the safe area in canvas units
    };
    Frame CanvasFrame() const;
};

class Graphic : public Component {
public:
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    template <class D>
    static void DeclareGraphic(TypeBuilder<D>& d) {
        d.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

class Image : public Graphic {
public:
    enum class Kind { Simple = 0, Filled = 3 };
    std::string sprite;
    Kind type = Kind::Simple;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    float alpha() const { return color.a; }
    static void Declare(TypeBuilder<Image>& d);

private:
    float fillAmount_ = 1;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    std::string alignment = "center";  // left, center or right; the player reads it
    Text() { raycastTarget = false; }
    static void Declare(TypeBuilder<Text>& d);
};

class Selectable : public Component {
public:
    bool interactable = true;
    // Shown, on an enabled canvas and interactable: what a tap needs to reach it.
    bool IsReachable() const;
    template <class D>
    static void DeclareSelectable(TypeBuilder<D>& d) {
        d.Field("interactable", &Selectable::interactable);
    }
};

class Button : public Selectable {
public:
    std::vector<Binding> onClick;
    // Played at every click that reaches the button; empty for a silent button.
    std::string clickSound = "click";
    // The keyboard's stand-in for a tap, for a button whose operation says nothing of its role (a
    // dialog's buttons that only show or hide panels): "confirm" (Enter, the way on) or "back"
    // (Escape, the way out); empty for none.
    std::string key;
    // Runs the click bindings, in order, when the button is reachable; false when it is not.
    bool Click();
    // Wiring from code: the binding is kept like one written in the scene file.
    void AddListener(const Component& target, std::string_view method, Value arg = {});
    void AddListener(Binding binding);
    void RemoveAllListeners() { onClick.clear(); }
    static void Declare(TypeBuilder<Button>& d);
};

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;
    // The knob a finger drags, an element inside the slider: its anchors are kept at the value's
    // place along the track, so it is drawn where the value is. None for a bar without a knob.
    Ref<RectTransform> handleRect;
    float value() const { return value_; }
    // The value as a share of the range, 0 at minValue and 1 at maxValue.
    float normalizedValue() const;
    void SetValue(float v);
    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    static void Declare(TypeBuilder<Slider>& d);

private:
    void SetFromPointer(glm::vec2 screen);
    void PlaceHandle();
    float value_ = 0;
    // Where along the knob the finger took it, in pixels from its centre: a drag keeps the knob
    // under the finger instead of jumping its centre there.
    float grab_ = 0;
};

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool horizontal = false, vertical = true;
    Ref<RectTransform> viewport;  // none: the scroll view's own rect
    // How far the content is scrolled: (0, 0) shows its bottom-left, (1, 1) its top-right; an
    // axis where the content is no larger than the view reads 0 and does not move.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    void OnDrag(const PointerEvent& e) override;
    static void Declare(TypeBuilder<ScrollRect>& d);
};

// Places its children in rows of cells, left to right then top to bottom.
class GridLayoutGroup : public Component {
public:
    glm::vec2 cellSize{100}, spacing{0};
    int constraintCount = 0;  // columns; 0 fits as many as the width allows
    void Apply() const;
    static void Declare(TypeBuilder<GridLayoutGroup>& d);
};

// Layout passes run as the UI is drawn; code that reads positions right after changing a
// layout's children asks for one at once.
class LayoutRebuilder {
public:
    // Lays out every enabled layout group on the element and under it, outer ones first.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace quill
