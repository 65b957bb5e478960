/*
 * Each Update reads the position, replaces the flagged coordinates with those of LockOffset, and
 * writes it back.
 */
#include "presentation/LockAxis.h"

#include "platform/core/Transform.h"

namespace quill {

QUILL_COMPONENT(LockAxis)

void LockAxis::Update() {
    glm::vec3 p = transform().position();
    if (LockX) p.x = LockOffset.x;
    if (LockY) p.y = LockOffset.y;
    if (LockZ) p.z = LockOffset.z;
    transform().SetPosition(p);
}

}  // namespace quill
