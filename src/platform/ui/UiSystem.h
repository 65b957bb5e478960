#pragma once
// Pointer routing: the topmost UI element under the pointer gets the event (bubbling up to
// the first object that handles it); when no element is there, the press goes through the
// main camera to the nearest collider.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handles.h"

namespace quill {

class Canvas;
class Component;
struct Rect;
class GameObject;
class Graphic;

enum class PointerPhase { Down, Drag, Up };

class UiSystem {
public:
    void OnComponentAdded(Component&) {}
    void OnComponentRemoved(Component&) {}

    glm::vec2 screenSize{1280, 720};
    // The device's safe-area insets (left, top, right, bottom, in pixels), as the platform reports
    // them; none on the desktop.
    glm::vec4 safeAreaInsets() const;
    // The part of a screen inside those insets, in pixels from the bottom-left; insets larger than
    // the screen leave an empty area at the clamped edge rather than a negative one.
    static Rect SafeArea(glm::vec2 screen, glm::vec4 insets);
    glm::vec2 pointerPosition{0};
    bool pointerHeld = false;

    // `pointer` tells fingers apart: each press goes on to its own element, so a stick held by
    // one finger keeps its drag while another finger taps a button. Pointer 0 (the mouse, or
    // the first finger down) also moves pointerPosition and pointerHeld.
    void Pointer(PointerPhase phase, glm::vec2 position, int pointer = 0);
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
    // Each pointer's press, kept by pointer (a map, so a press stays put while another begins).
    struct Press {
        ObjectRef ui, collider;
        glm::vec2 lastPosition{0};
    };
    std::map<int, Press> presses_;
};

}  // namespace quill
