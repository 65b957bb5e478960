#pragma once
// The on-screen stick of the horse controls. A drag on its rect, the direction keys or a
// gamepad's left stick give `axis`; `pressed` says the stick is held. Releasing it (the level
// switching the controls off) keeps it dead until the next touch or a new key press, and that
// touch shows the knob (child 0) again.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class MobileJoystick : public Component {
public:
    bool pressed = false;
    glm::vec2 axis{0};
    // How far the knob travels from the centre, in the canvas's reference units.
    float radius = 80;

    void Awake() override;
    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Lets go of the stick: no motion until the next touch or key press.
    void Release();

    static void Declare(TypeBuilder<MobileJoystick>& d) {
        d.Field("pressed", &MobileJoystick::pressed)
            .Field("axis", &MobileJoystick::axis)
            .Field("radius", &MobileJoystick::radius)
            .Method("Release", &MobileJoystick::Release);
    }

private:
    void DragTo(glm::vec2 screen);
    void ShowKnob();
    bool dragging_ = false;
    glm::vec2 dragAxis_{0};
    glm::vec2 lastDevice_{0};
};

}  // namespace quill
