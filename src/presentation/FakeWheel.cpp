/*
 * Awake points fakeWheel at its own object, replacing any value set before, and Update copies the
 * reference wheel's pose onto it.
 */
#include "presentation/FakeWheel.h"

#include "platform/core/Transform.h"

namespace quill {

QUILL_COMPONENT(FakeWheel)

void FakeWheel::Awake() { fakeWheel = &gameObject(); }

void FakeWheel::Update() {
    if (!referenceWheel || !fakeWheel) return;
    const Transform& reference = referenceWheel->transform();
    // Read afresh each frame, so x and z follow any other movement.
    newPosition = fakeWheel->transform().position();
    newPosition.y = reference.position().y;
    fakeWheel->transform().SetPositionAndRotation(newPosition, reference.rotation());
}

}  // namespace quill
