#include "presentation/WheelMove.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace quill {

QUILL_COMPONENT(WheelMove)

void WheelMove::Update() { transform().Rotate({0, 100.0f * Time::deltaTime(), 0}); }

}  // namespace quill
