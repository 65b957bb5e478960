/*
 * Keeps its own copy of the starting angles, so the turn adds up there and is not read back from
 * the transform.
 */
#include "care/Rotate.h"

#include "platform/core/Time.h"

namespace quill {

QUILL_COMPONENT(Rotate)

void Rotate::Declare(TypeBuilder<Rotate>& d) { d.Field("angle", &Rotate::angle); }

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += 100 * Time::deltaTime();
    transform().SetEulerAngles(angle);
}

}  // namespace quill
