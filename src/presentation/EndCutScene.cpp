/*
 * Start faces the target once, then Update orbits it until rotateCamera is set, which here means
 * finished.
 */
#include "presentation/EndCutScene.h"

#include "platform/core/Time.h"
#include "presentation/CutSceneSteps.h"

namespace quill {
QUILL_COMPONENT(EndCutScene)

void EndCutScene::Start() {
    if (target) FaceToward(gameObject(), target->transform().position());
}

void EndCutScene::Update() {
    if (rotateCamera) return;
    const float dt = Time::deltaTime();
    timer += dt;
    if (target) transform().RotateAround(target->transform().position(), {0, 1, 0}, 20 * dt);
    // The orbit covers about 80 degrees; the frame that crosses 4 seconds still turns in full.
    if (timer >= 4) rotateCamera = true;
}

}  // namespace quill
