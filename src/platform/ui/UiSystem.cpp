/*
 * Lists the visible graphics in drawing order and turns pointer phases into presses, drags,
 * releases and clicks. HitTest reads the same DrawList that gives the drawing order, so the
 * graphic drawn last under the pointer takes the press. Pointer remembers the target of a Down for
 * each pointer, and the later phases go to that target wherever the pointer is by then. Colliders
 * in the scene are tried only when no graphic was hit. Handlers may destroy objects, so targets
 * are kept as ObjectRefs and looked up again at each phase.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/media/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Platform.h"
#include "platform/ui/Ui.h"

namespace quill {
namespace {

void LayoutGrids(GameObject& root) {
    std::vector<GridLayoutGroup*> grids;
    root.GetComponentsInChildren<GridLayoutGroup>(grids);
    for (auto* g : grids)
        if (g->enabled()) g->Apply();
}

}  // namespace

glm::vec4 UiSystem::safeAreaInsets() const { return Engine::Get().platform().safeAreaInsets; }

// Insets come as left, top, right, bottom, while the rect starts at the bottom-left. Left and
// bottom are cut to the screen first and right and top to what remains, so the size does not go
// negative: on a width of 1000, insets of 600 and 700 become 600 and 400, leaving 0.
Rect UiSystem::SafeArea(glm::vec2 screen, glm::vec4 insets) {
    insets = glm::max(insets, glm::vec4(0));
    const float left = std::min(insets.x, screen.x), bottom = std::min(insets.w, screen.y);
    const float right = std::min(insets.z, screen.x - left), top = std::min(insets.y, screen.y - bottom);
    return {{left, bottom}, {screen.x - left - right, screen.y - bottom - top}};
}

void UiSystem::Layout() const {
    std::vector<Canvas*> canvases;
    for (auto* root : Engine::Get().Roots()) root->GetComponentsInChildren<Canvas>(canvases);
    // A grid under a nested canvas may be applied more than once; Apply computes every place
    // afresh, so a repeat gives the same result.
    for (Canvas* canvas : canvases)
        if (canvas->enabled()) LayoutGrids(canvas->gameObject());
}

std::vector<UiSystem::Drawn> UiSystem::DrawList() const {
    std::vector<Canvas*> canvases;
    for (auto* root : Engine::Get().Roots()) root->GetComponentsInChildren<Canvas>(canvases);
    // Nested canvases draw with their outer canvas, in hierarchy order.
    std::erase_if(canvases, [](Canvas* c) {
        // The search starts at the parent, so a canvas does not count as nested in itself.
        GameObject* p = c->gameObject().parent();
        return p && p->GetComponentInParent<Canvas>();
    });
    // The stable sort keeps hierarchy order between canvases of equal sortingOrder. Nested ones
    // are already gone, so their own sortingOrder has no effect here.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Drawn> out;
    for (Canvas* canvas : canvases) {
        if (!canvas->enabled()) continue;
        // Grids are laid out before the walk, so whoever reads the rects of the listed graphics,
        // as HitTest does, gets their current places.
        LayoutGrids(canvas->gameObject());
        std::function<void(GameObject&, Canvas*)> walk = [&](GameObject& o, Canvas* current) {
            if (!o.activeInHierarchy()) return;
            if (auto* inner = o.GetComponent<Canvas>()) {
                // Returning here leaves out everything under a disabled nested canvas, not just
                // its own graphics.
                if (!inner->enabled()) return;
                current = inner;
            }
            // An object's graphics go in before its children's, so children lie over their parent
            // and later siblings over earlier ones.
            for (auto& c : o.components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back({g, current});
            for (auto* child : o.children()) walk(*child, current);
        };
        walk(canvas->gameObject(), canvas);
    }
    return out;
}

Graphic* UiSystem::HitTest(glm::vec2 position) const {
    // The loop does not stop at the first match: the list runs from back to front, so the last
    // match is the topmost.
    Graphic* top = nullptr;
    for (auto& d : DrawList()) {
        if (!d.graphic->raycastTarget) continue;
        auto* rt = d.graphic->GetComponent<RectTransform>();
        if (rt && rt->ScreenRect(screenSize).Contains(position)) top = d.graphic;
    }
    return top;
}

// A press on a label inside a button climbs to the button. Any Selectable counts, even one that is
// not interactable, so it still takes the press; the canvas's own object is looked at before the
// climb ends.
GameObject* UiSystem::HandlerFor(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components())
            if (c->type().handlesPointer || dynamic_cast<Selectable*>(c.get())) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::Pointer(PointerPhase phase, glm::vec2 position, int pointer) {
    Press& press = presses_[pointer];
    ObjectRef& pressedUi = press.ui;
    ObjectRef& pressedCollider = press.collider;
    PointerEvent e;
    e.position = position;
    // At a Down the last position belongs to an earlier press, so the delta starts at zero.
    e.delta = phase == PointerPhase::Down ? glm::vec2(0) : position - press.lastPosition;
    e.pointerId = pointer;
    press.lastPosition = position;
    // Only pointer 0 drives the shared pointer state, and it is updated before any handler runs.
    if (pointer == 0) {
        pointerPosition = position;
        pointerHeld = phase != PointerPhase::Up;
    }

    auto send = [&](GameObject& target, PointerPhase p) {
        const ObjectRef keep(&target);
        auto& list = target.components();
        for (std::size_t i = 0; i < list.size() && keep; ++i) {
            Component& c = *list[i];
            if (!c.isActiveAndEnabled() || !c.type().handlesPointer) continue;
            // A Selectable that cannot be reached gets no event, though HandlerFor may have chosen
            // its object.
            if (auto* s = dynamic_cast<Selectable*>(&c); s && !s->IsReachable()) continue;
            if (p == PointerPhase::Down)
                c.OnPointerDown(e);
            else if (p == PointerPhase::Drag)
                c.OnDrag(e);
            else
                c.OnPointerUp(e);
        }
    };

    if (phase == PointerPhase::Down) {
        // Forgets targets left from an earlier press, so a Down that hits nothing leaves no one to
        // receive the drags.
        pressedUi = nullptr;
        pressedCollider = nullptr;
        if (Graphic* hit = HitTest(position)) {
            // The element under the pointer takes the press, even when nothing handles it.
            if (GameObject* handler = HandlerFor(&hit->gameObject())) {
                pressedUi = handler;
                send(*handler, phase);
            }
            return;
        }
        if (Camera* cam = Camera::main()) {
            RaycastHit rh;
            // Only what the camera draws can be tapped through it.
            if (Engine::Get().physics().Raycast(cam->ScreenPointToRay(position, screenSize), rh,
                                                unsigned(cam->cullingMask))) {
                GameObject& target = rh.collider->gameObject();
                pressedCollider = &target;
                const ObjectRef keep(&target);
                for (std::size_t i = 0; i < target.components().size() && keep; ++i)
                    if (target.components()[i]->isActiveAndEnabled()) target.components()[i]->OnMouseDown();
            }
        }
        return;
    }
    if (phase == PointerPhase::Drag) {
        // Drags follow the pressed element even after the pointer leaves it; a pressed collider
        // gets none.
        if (GameObject* t = pressedUi.get()) send(*t, phase);
        return;
    }
    if (GameObject* t = pressedUi.get()) {
        const ObjectRef target(t);
        send(*t, phase);
        // A click needs the release over the element that took the press.
        if (target) {
            // Tested afresh after OnPointerUp, which may have changed what lies there. Handlers
            // are compared, not graphics, so pressing a button's label and releasing on its
            // background still clicks.
            Graphic* hit = HitTest(position);
            if (hit && HandlerFor(&hit->gameObject()) == target.get())
                if (auto* b = target->GetComponent<Button>()) b->Click();
        }
    }
    // The collider gets its release wherever the pointer was let go; no second raycast is made.
    if (GameObject* t = pressedCollider.get()) {
        const ObjectRef keep(t);
        for (std::size_t i = 0; i < t->components().size() && keep; ++i)
            if (t->components()[i]->isActiveAndEnabled()) t->components()[i]->OnMouseUp();
    }
    pressedUi = nullptr;
    pressedCollider = nullptr;
}

void UiSystem::Tap(GameObject& element) {
    // A button is clicked directly, without a hit test, so one covered by another element still
    // runs; Click makes its own check of reachability.
    if (auto* b = element.GetComponent<Button>()) {
        b->Click();
        return;
    }
    auto* rt = element.GetComponent<RectTransform>();
    if (!rt || !element.activeInHierarchy()) return;
    // Grids must be placed before the centre is read. The press then goes through the normal hit
    // test, so an element lying on top at that point takes it instead.
    Layout();
    const glm::vec2 at = rt->ScreenRect(screenSize).center();
    Pointer(PointerPhase::Down, at);
    Pointer(PointerPhase::Up, at);
}

}  // namespace quill
