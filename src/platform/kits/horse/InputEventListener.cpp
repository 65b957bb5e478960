#include "platform/kits/horse/InputEventListener.h"

#include "platform/core/Engine.h"
#include "platform/kits/horse/MobileJoystick.h"

namespace quill {
QUILL_COMPONENT(InputEventListener)

void InputEventListener::Start() {
    if (!joystick) joystick = Engine::Get().FindObjectOfType<MobileJoystick>(true);
}

glm::vec2 InputEventListener::Axis() const {
    // A released stick stops the body at once, even before the stick itself updates.
    return joystick && joystick->pressed ? joystick->axis : glm::vec2(0);
}

}  // namespace quill
