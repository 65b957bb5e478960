#pragma once
// Pointer routing: the topmost UI element under the pointer gets the event (bubbling up to
// the first object that handles it); when no element is there, the press goes through the
// main camera to the nearest collider.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handles.h"

namespace quill {

class Canvas;
class Component;
class GameObject;
class Graphic;

enum class PointerPhase { Down, Drag, Up };

class UiSystem {
public:
    void OnComponentAdded(Component&) {}
    void OnComponentRemoved(Component&) {}

    glm::vec2 screenSize{1280, 720};
    glm::vec2 pointerPosition{0};
    bool pointerHeld = false;

    void Pointer(PointerPhase phase, glm::vec2 position);
    // Lays out the grids of every enabled canvas, as drawing and hit-testing do, so that where an
    // element is on screen can be read before the next frame is drawn.
    void Layout() const;
    // A tap on an element as the event system would deliver it: a button's click, or a
    // press and release at the element's centre.
    void Tap(GameObject& element);
    // Graphics in drawing order (later ones on top), with their canvas.
    struct Drawn {
        Graphic* graphic;
        Canvas* canvas;
    };
    std::vector<Drawn> DrawList() const;
    Graphic* HitTest(glm::vec2 position) const;

private:
    GameObject* HandlerFor(GameObject* hit) const;
    ObjectRef pressedUi_;
    ObjectRef pressedCollider_;
    glm::vec2 lastPosition_{0};
};

}  // namespace quill
