/*
 * Copies the horse's place and heading once at start and does not follow it afterwards.
 */
#include "care/SweepRig.h"

#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(SweepRig)

void SweepRig::Declare(TypeBuilder<SweepRig>&) {}

void SweepRig::Start() {
    GameObject* horse = Engine::Get().FindWithTag("Player");
    if (!horse) {
        Debug::Log("SweepRig: no object tagged Player to stand at");
        return;
    }
    transform().SetPosition(horse->transform().position());
    // Only the yaw is taken, so a tilted horse does not tilt the rig.
    transform().SetEulerAngles({0, horse->transform().eulerAngles().y, 0});
}

}  // namespace quill
