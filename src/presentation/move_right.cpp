/*
 * Moves 0.4 units a second along Z and 0.2 along X, independent of frame rate.
 */
#include "presentation/move_right.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quill {

QUILL_COMPONENT(move_right)

void move_right::Update() {
    const float dt = Time::deltaTime();
    transform().Translate({0, 0, 0.4f * dt});
    transform().Translate({0.2f * dt, 0, 0});
}

}  // namespace quill
