/*
 * Two sources feed one stick: pointer events write dragAxis_, and Update compares the platform's
 * device stick with lastDevice_. A change of the device to a non-zero value ends a drag and takes
 * over; otherwise the drag wins. Both pass through pressed, and Update then publishes axis and
 * moves the knob.
 */
#include "platform/kits/horse/MobileJoystick.h"

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
QUILL_COMPONENT(MobileJoystick)

void MobileJoystick::Awake() { lastDevice_ = Engine::Get().platform().joystick; }

void MobileJoystick::Update() {
    // The keys and the gamepad count as a touch when they change, not while they are held,
    // so a stick released by the level stays still until the player acts again.
    const glm::vec2 device = Engine::Get().platform().joystick;
    if (device != lastDevice_) {
        lastDevice_ = device;
        // A change to zero means that the keys or the gamepad were let go, which ends the press
        // unless a drag still holds the stick.
        if (device != glm::vec2(0)) {
            dragging_ = false;
            pressed = true;
            ShowKnob();
        } else if (!dragging_) {
            pressed = false;
        }
    }
    if (!pressed)
        axis = glm::vec2(0);
    else
        axis = dragging_ ? dragAxis_ : device;
    if (GameObject* knob = gameObject().GetChild(0))
        if (auto* rect = knob->GetComponent<RectTransform>()) rect->anchoredPosition = axis * radius;
}

void MobileJoystick::OnPointerDown(const PointerEvent& e) {
    dragging_ = true;
    pressed = true;
    ShowKnob();
    // The touch point counts at once, so a press away from the centre steers before the pointer
    // moves.
    DragTo(e.position);
}

void MobileJoystick::OnDrag(const PointerEvent& e) {
    // After Release, a finger still on the screen is ignored until it presses again.
    if (dragging_) DragTo(e.position);
}

void MobileJoystick::OnPointerUp(const PointerEvent&) {
    dragging_ = false;
    dragAxis_ = glm::vec2(0);
    pressed = false;
    // Cleared here as well, so readers of axis need not wait for the next Update.
    axis = glm::vec2(0);
}

void MobileJoystick::Release() {
    dragging_ = false;
    dragAxis_ = glm::vec2(0);
    pressed = false;
    axis = glm::vec2(0);
}

void MobileJoystick::DragTo(glm::vec2 screen) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 size = Engine::Get().ui().screenSize;
    const Rect r = rect->ScreenRect(size);
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->ScaleFor(size) : 1.0f;
    // A radius of 80 at a canvas scale of 1.5 reaches 120 pixels, so a pointer 60 to the right of
    // the centre gives 0.5. The floor of 1 avoids dividing by zero.
    const float reach = std::max(radius * scale, 1.0f);
    glm::vec2 a = (screen - r.center()) / reach;
    // Beyond the reach only the direction counts: (3, 4) becomes (0.6, 0.8).
    if (const float l = glm::length(a); l > 1) a /= l;
    dragAxis_ = a;
}

void MobileJoystick::ShowKnob() {
    if (GameObject* knob = gameObject().GetChild(0); knob && !knob->activeSelf()) knob->SetActive(true);
}

}  // namespace quill
