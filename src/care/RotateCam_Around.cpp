/*
 * Ties the shared sweep to this component's own fields: each update moves the camera around the
 * player object, and one call scheduled at start completes the level once the sweep's duration has
 * passed.
 */
#include "care/RotateCam_Around.h"

#include "care/CareSweep.h"

namespace quill {

QUILL_COMPONENT(RotateCam_Around)

void RotateCam_Around::Declare(TypeBuilder<RotateCam_Around>& d) {
    d.Field("cam", &RotateCam_Around::cam)
        .Field("player", &RotateCam_Around::player)
        .Field("LevelSuccess", &RotateCam_Around::LevelSuccess)
        .Method("delaytoMC", &RotateCam_Around::delaytoMC);
}

void RotateCam_Around::Start() { Invoke("delaytoMC", CareSweep::kDuration); }

void RotateCam_Around::Update() { CareSweep::Circle(cam, player); }

void RotateCam_Around::delaytoMC() { CareSweep::Complete(LevelSuccess); }

}  // namespace quill
