#pragma once
// The stick as the locomotion on the same object reads it each frame. Switching this
// component (or the locomotion) off stops the player's control of that body.
#include "platform/core/Component.h"
#include "platform/kits/horse/MobileJoystick.h"

namespace quill {

class InputEventListener : public Component {
public:
    Ref<MobileJoystick> joystick;

    void Start() override;
    // The stick now; nothing while it is released.
    glm::vec2 Axis() const;

    static void Declare(TypeBuilder<InputEventListener>& d) { d.Field("joystick", &InputEventListener::joystick); }
};

}  // namespace quill
