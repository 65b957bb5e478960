/*
 * Advances by speed times the frame time, making speed units a second.
 */
#include "presentation/move_forward.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quill {

QUILL_COMPONENT(move_forward)

void move_forward::Update() { transform().Translate({0, 0, speed * Time::deltaTime()}); }

}  // namespace quill
