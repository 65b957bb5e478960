#include "presentation/move_forward.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace quill {

QUILL_COMPONENT(move_forward)

void move_forward::Update() { transform().Translate({0, 0, speed * Time::deltaTime()}); }

}  // namespace quill
