/*
 * Moves its object toward target each frame, with index as the stage: 0 approaches the first
 * waypoint, 1 the second, and 2 stops Update, so the hand-over happens once.
 */
#include "taxi/cutSceneLevel3.h"

#include "platform/core/Time.h"
#include "presentation/CutSceneSteps.h"
#include "taxi/LevelHandOff.h"

namespace quill {
QUILL_COMPONENT(cutSceneLevel3)

void cutSceneLevel3::Start() {
    gameManagerInstance = GameManager::instance;
    if (person) FaceToward(gameObject(), person->transform().position());
}

void cutSceneLevel3::Update() {
    if (index == 2 || !target) return;
    Transform& t = transform();
    t.SetPosition(StepToward(t.position(), target->transform().position(), speed * Time::deltaTime()));
    dist = glm::distance(t.position(), target->transform().position());
    if (dist <= 0.1f && index == 0) {
        if (pnlFade) pnlFade->SetActive(true);
        speed = 10;
        index = 1;
        // dist still measures the old waypoint here; the else-if leaves stage 1 to the next
        // frame's fresh distance.
        target = target2;
    } else if (dist < 0.1f && index == 1) {
        if (pnlFade) pnlFade->SetActive(true);
        index = 2;
        HandOffToLevel(gameManagerInstance.get());
    }
}

}  // namespace quill
