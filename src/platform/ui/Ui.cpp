/*
 * Works out where UI elements lie on the screen and builds buttons, sliders, scroll views and
 * grids on that placement. CanvasFrame recurses up to the canvas and maps each element into its
 * parent's frame on the way back; CanvasRect gives the result in canvas units, ScreenRect and
 * screenPosition in pixels. Movement runs the other way: MoveOnCanvas turns a canvas displacement
 * into a change of anchoredPosition. No placement is cached here, so a read after a write sees the
 * new place, and each read depends on the engine's current screen size and insets.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/UiSystem.h"

namespace quill {

QUILL_COMPONENT(Canvas)
QUILL_COMPONENT(RectTransform)
QUILL_COMPONENT(Image)
QUILL_COMPONENT(Text)
QUILL_COMPONENT(Button)
QUILL_COMPONENT(Slider)
QUILL_COMPONENT(ScrollRect)
QUILL_COMPONENT(GridLayoutGroup)

void Canvas::Declare(TypeBuilder<Canvas>& d) {
    d.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec4 safeAreaInsets) const {
    const glm::vec2 area = UiSystem::SafeArea(screen, safeAreaInsets).size;
    // Both sizes are held to at least 1, which keeps the division finite and gives log2 below a
    // positive input. A 2400x1080 screen without insets over 1280x720 gives 1.875 and 1.5; Expand
    // takes 1.5, so the canvas becomes 1600x720.
    const glm::vec2 ratio = glm::max(area, glm::vec2(1)) / glm::max(referenceResolution, glm::vec2(1));
    if (screenMatchMode == ScaleMode::Expand) return std::min(ratio.x, ratio.y);
    // Blending the logarithms treats doubling and halving alike: ratios 2 and 0.5 at an even blend
    // give 1, where a plain average would give 1.25.
    const float w = std::log2(ratio.x), h = std::log2(ratio.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

float Canvas::ScaleFor(glm::vec2 screen) const { return ScaleFor(screen, Engine::Get().ui().safeAreaInsets()); }

void RectTransform::Declare(TypeBuilder<RectTransform>& d) {
    d.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("screenPosition", &RectTransform::screenPosition, &RectTransform::SetScreenPosition)
        .Derived();
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

// The recursion ends at an object with its own Canvas or at one whose parent has no RectTransform;
// there the frame starts from the whole screen, divided by the canvas scale.
RectTransform::Frame RectTransform::CanvasFrame() const {
    Frame parent;
    GameObject* p = gameObject().parent();
    RectTransform* parentRt = p ? p->GetComponent<RectTransform>() : nullptr;
    if (parentRt && !gameObject().GetComponent<Canvas>()) {
        parent = parentRt->CanvasFrame();
    } else {
        Canvas* c = canvas();
        const UiSystem& ui = Engine::Get().ui();
        const glm::vec2 screen = ui.screenSize;
        const float scale = c ? c->ScaleFor(screen) : 1.0f;
        const Rect safe = UiSystem::SafeArea(screen, ui.safeAreaInsets());
        parent.local.size = screen / scale;
        parent.safe = {safe.min / scale, safe.size / scale};
        parent.cover = true;
        if (gameObject().GetComponent<Canvas>()) return parent;  // a canvas covers the screen
    }
    // The comparisons are exact, and the parent must cover too, so one small offset or scale
    // anywhere up the chain puts the element into the safe area.
    const glm::vec2 s = glm::vec2(transform().localScale());
    const bool covers = parent.cover && anchorMin == glm::vec2(0) && anchorMax == glm::vec2(1) &&
                        sizeDelta == glm::vec2(0) && anchoredPosition == glm::vec2(0) && s == glm::vec2(1);
    // Inside an element that covers the screen, whatever does not cover it too keeps to the safe area.
    const Rect& in = parent.cover && !covers ? parent.safe : parent.local;
    // With equal anchors the span between them is zero and sizeDelta is the whole size; with
    // anchors apart it is added to the span. Centre anchors and pivot in a 1600x720 parent, with
    // sizeDelta 100, put the pivot at (800, 360) and the corner at (750, 310).
    const glm::vec2 aMin = in.min + anchorMin * in.size;
    const glm::vec2 aMax = in.min + anchorMax * in.size;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    // The object's scale shrinks or grows the element, and everything in it, about its pivot.
    Frame f;
    f.local = {pivotAt - size * pivot, size};
    f.scale = parent.scale * s;
    // This offset keeps the pivot still under scaling. With the pivot at 800 and scale 0.5 it is
    // 400: the pivot maps to 400 + 400 = 800, and a left edge at 750 to 775.
    f.offset = parent.offset + parent.scale * (pivotAt - s * pivotAt);
    f.cover = covers;
    // The safe area can be passed on unconverted because it is read only under a covering parent,
    // whose scale is 1 and offset 0.
    f.safe = parent.safe;
    return f;
}

Rect RectTransform::CanvasRect() const {
    const Frame f = CanvasFrame();
    Rect r{f.offset + f.scale * f.local.min, f.scale * f.local.size};
    for (int i = 0; i < 2; ++i)
        if (r.size[i] < 0) {  // a mirrored element
            // The corner must move before the sign flips: min 200 with size -100 becomes min 100
            // with size 100. Contains relies on sizes that are not negative.
            r.min[i] += r.size[i];
            r.size[i] = -r.size[i];
        }
    return r;
}

static float CanvasScale(const RectTransform& rt) {
    Canvas* c = rt.canvas();
    return c ? c->ScaleFor(Engine::Get().ui().screenSize) : 1.0f;
}

glm::vec2 RectTransform::screenPosition() const {
    const Frame f = CanvasFrame();
    // Taken from the frame and not from CanvasRect, whose min corner changes sides on a mirrored
    // element and would put the pivot at the wrong end.
    const glm::vec2 local = f.local.min + f.local.size * pivot;
    return (f.offset + f.scale * local) * CanvasScale(*this);
}

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
    const float scale = CanvasScale(*this);
    // Moves by the difference from the present place, so anchors and pivot stay as they are.
    if (scale > 0) MoveOnCanvas((pixels - screenPosition()) / scale);
}

void RectTransform::MoveOnCanvas(glm::vec2 delta) {
    // Only the parents' scale counts, since the element's own scale leaves its pivot in place.
    // Under a parent scaled by 0.5, a move of 10 canvas units adds 20 to anchoredPosition; an axis
    // scaled to zero is left alone.
    glm::vec2 parentScale{1};
    GameObject* p = gameObject().parent();
    RectTransform* parentRt = p ? p->GetComponent<RectTransform>() : nullptr;
    if (parentRt && !gameObject().GetComponent<Canvas>()) parentScale = parentRt->CanvasFrame().scale;
    for (int i = 0; i < 2; ++i)
        if (parentScale[i] != 0) anchoredPosition[i] += delta[i] / parentScale[i];
}

Rect RectTransform::ScreenRect(glm::vec2 screen) const {
    Canvas* c = canvas();
    const float scale = c ? c->ScaleFor(screen) : 1.0f;
    const Rect r = CanvasRect();
    return {r.min * scale, r.size * scale};
}

void Image::Declare(TypeBuilder<Image>& d) {
    DeclareGraphic(d);
    d.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

void Text::Declare(TypeBuilder<Text>& d) {
    DeclareGraphic(d);
    d.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

bool Selectable::IsReachable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the object itself and goes on past the nearest canvas, so a disabled
    // outer canvas blocks what a nested one holds.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

void Button::Declare(TypeBuilder<Button>& d) {
    DeclareSelectable(d);
    d.Field("onClick", &Button::onClick)
        .Field("clickSound", &Button::clickSound)
        .NamesClip()
        .Field("key", &Button::key)
        .Method("Click", &Button::Click);
}

bool Button::Click() {
    if (!IsReachable()) return false;
    // The sound comes before the bindings, while the object it plays on is still there.
    AudioSource::PlayOn(&gameObject(), clickSound, 0.6f);
    // A binding may destroy this button or load a scene; copy the list first.
    const auto bindings = onClick;
    for (const auto& b : bindings) b.Invoke();
    return true;
}

void Button::AddListener(const Component& target, std::string_view method, Value arg) {
    AddListener(Binding::To(target, method, std::move(arg)));
}

void Button::AddListener(Binding binding) {
    // A binding with neither a method nor an object is dropped. Equal bindings are not merged, so
    // one added twice runs twice per click.
    if (binding.method || binding.object) onClick.push_back(std::move(binding));
}

void Slider::Declare(TypeBuilder<Slider>& d) {
    DeclareSelectable(d);
    d.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("handleRect", &Slider::handleRect)
        .Property("value", &Slider::value, &Slider::SetValue)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::normalizedValue() const {
    // A reversed range works as well: from 10 down to 0, the value 2.5 gives -7.5 / -10 = 0.75. An
    // empty range reads 0.
    const float span = maxValue - minValue;
    return span != 0 ? std::clamp((value_ - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetValue(float v) {
    // The bounds are sorted first because std::clamp needs the lower one first, and minValue may
    // be the larger.
    float next = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) next = std::round(next);
    // An unchanged value runs no bindings, so a listener that sets the same value again does not
    // loop. The knob is still placed, as the range may have changed since.
    if (next == value_) {
        PlaceHandle();
        return;
    }
    value_ = next;
    PlaceHandle();
    for (const auto& b : onValueChanged) b.Invoke();
}

// Writing minValue, maxValue or handleRect does not move the knob by itself; it catches up here or
// at the next SetValue.
void Slider::OnEnable() { PlaceHandle(); }

void Slider::PlaceHandle() {
    if (!handleRect) return;
    const float t = normalizedValue();
    // Both x anchors go to the value's share of the parent's width, and the offset is cleared so
    // that nothing shifts it; y is untouched.
    handleRect->anchorMin.x = handleRect->anchorMax.x = t;
    handleRect->anchoredPosition.x = 0;
}

void Slider::SetFromPointer(glm::vec2 screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !IsReachable()) return;
    // With a knob, the value follows the knob's centre over the area it slides in.
    const RectTransform* area = rt;
    if (handleRect && handleRect->gameObject().parent())
        if (auto* p = handleRect->gameObject().parent()->GetComponent<RectTransform>()) area = p;
    const Rect r = area->ScreenRect(Engine::Get().ui().screenSize);
    // For a range of 0 to 10 over an area starting at 100 and 200 wide, a pointer at 155 that took
    // the knob 5 pixels right of its centre gives x 150, t 0.25 and value 2.5.
    const float x = screen.x - grab_;
    const float t = r.size.x > 0 ? std::clamp((x - r.min.x) / r.size.x, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // Cleared at each press, so a press on the bare track brings the knob's centre to the pointer;
    // the offset then holds for the whole drag.
    grab_ = 0;
    if (handleRect) {
        const Rect knob = handleRect->ScreenRect(Engine::Get().ui().screenSize);
        if (knob.Contains(e.position)) grab_ = e.position.x - knob.center().x;
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

void ScrollRect::Declare(TypeBuilder<ScrollRect>& d) {
    d.Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("viewport", &ScrollRect::viewport)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition);
}

namespace {
struct ScrollSpan {
    Rect view, content;
    glm::vec2 range{0};  // how far the content can move in each direction, in canvas units
};
// Both rects are in canvas units, so their corners can be subtracted. It returns false, with out
// unwritten, when there is no view or content.
bool Span(const ScrollRect& s, ScrollSpan& out) {
    const RectTransform* view = s.viewport ? s.viewport.get() : s.GetComponent<RectTransform>();
    if (!view || !s.content) return false;
    out.view = view->CanvasRect();
    out.content = s.content->CanvasRect();
    out.range = glm::max(out.content.size - out.view.size, glm::vec2(0));
    return true;
}
}  // namespace

glm::vec2 ScrollRect::normalizedPosition() const {
    ScrollSpan span;
    if (!Span(*this, span)) return glm::vec2(0);
    glm::vec2 at{0};
    // With the view's corner at 0, the content's at -150 and a range of 600, the position is 0.25.
    // The threshold avoids dividing by a rounding remainder.
    for (int i = 0; i < 2; ++i)
        if (span.range[i] > 1e-4f) at[i] = (span.view.min[i] - span.content.min[i]) / span.range[i];
    return at;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    ScrollSpan span;
    if (!Span(*this, span)) return;
    // The inverse of the reading above: position 0.5 of a 600 range wants the content's corner at
    // -300, so from -150 it moves by -150. The position is not clamped.
    glm::vec2 delta{0};
    for (int i = 0; i < 2; ++i)
        if (span.range[i] > 1e-4f) delta[i] = (span.view.min[i] - position[i] * span.range[i]) - span.content.min[i];
    content->MoveOnCanvas(delta);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!content) return;
    Canvas* c = content->canvas();
    const float scale = c ? c->ScaleFor(Engine::Get().ui().screenSize) : 1.0f;
    // Pointer movement comes in pixels: 30 pixels at scale 1.5 are 20 canvas units. The axis
    // switches below hold back drags only, not SetNormalizedPosition.
    glm::vec2 delta = e.delta / scale;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    content->anchoredPosition += delta;
}

void GridLayoutGroup::Declare(TypeBuilder<GridLayoutGroup>& d) {
    d.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Method("Apply", &GridLayoutGroup::Apply);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<GridLayoutGroup*> grids;
    root.gameObject().GetComponentsInChildren<GridLayoutGroup>(grids, true);
    // Order matters: an outer grid sets the size of its cells, and an inner grid may count its
    // columns from that width.
    for (auto* g : grids)
        if (g->enabled()) g->Apply();
}

void GridLayoutGroup::Apply() const {
    auto* own = GetComponent<RectTransform>();
    const float width = own ? own->CanvasRect().size.x : 0;
    int columns = constraintCount;
    // One spacing is added to the width because the last column has none after it: width 500,
    // cells of 100 and spacing 10 give 510 / 110, so 4 columns. At least one column keeps the
    // division by columns below defined.
    if (columns <= 0) columns = std::max(1, int((width + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
    int slot = 0;
    for (GameObject* child : gameObject().children()) {
        // Skipped children take no slot, so the ones after them close the gap.
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        const int col = slot % columns, row = slot / columns;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = cellSize;
        // Rows go down from the top-left anchor, and y grows upwards, hence the minus. Slot 5 of 4
        // columns is column 1, row 1; with 100-unit cells and spacing 10 it lands at (110, -110).
        rt->anchoredPosition = {col * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)};
        ++slot;
    }
}

}  // namespace quill
