/*
 * Flies the camera at a steady speed to target, then to target2, and on arrival there moves it
 * straight onto target3 and hands off to the level. The stage is kept in index: 0 and 1 are the
 * two flights, 3 is the end. A missing target holds the flight where it is.
 */
#include "taxi/CutSceneCamera.h"

#include "platform/core/Time.h"
#include "presentation/CutSceneSteps.h"
#include "taxi/LevelHandOff.h"

namespace quill {
QUILL_COMPONENT(CutSceneCamera)

void CutSceneCamera::Start() {
    gameManagerInstance = GameManager::instance;
    if (target) FaceToward(gameObject(), target->transform().position());
}

void CutSceneCamera::Update() {
    // Stage 3 is final, so later frames cannot repeat the hand-off.
    if (index == 3) return;
    if (!target) return;
    Transform& t = transform();
    if (!doneCutscene)
        t.SetPosition(StepToward(t.position(), target->transform().position(), speed * Time::deltaTime()));
    dist = glm::distance(t.position(), target->transform().position());
    if (dist <= 0.1f && index == 0) {
        SetShown(pnlFade, true);
        index = 1;
        target = target2;
        if (target) FaceToward(gameObject(), target->transform().position());
    } else if (dist < 0.1f && index == 1) {
        doneCutscene = true;
        SetShown(pnlFade, true);
        index = 2;
        target = target3;
        if (target) FaceToward(gameObject(), target->transform().position());
        SetShown(pnlFade, true);
        index = 3;
        if (target3) {
            // Replaces the turn toward target3 made above with target3's own rotation.
            t.SetRotation(target3->transform().rotation());
            t.SetPosition(target3->transform().position());
        }
        HandOffToLevel(gameManagerInstance.get());
    }
}

}  // namespace quill
