/*
 * Turns by 100 times the frame time, so the spin rate is independent of frame rate.
 */
#include "presentation/WheelMove.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quill {

QUILL_COMPONENT(WheelMove)

void WheelMove::Update() { transform().Rotate({0, 100.0f * Time::deltaTime(), 0}); }

}  // namespace quill
