/*
 * Start copies targetPosition into target, and Update steps Baggy toward whatever target then
 * holds, so others can redirect it by writing that field through the shared instance.
 */
#include "presentation/CutScene.h"

#include "platform/core/Time.h"
#include "presentation/CutSceneSteps.h"

namespace quill {
QUILL_COMPONENT(CutScene)

void CutScene::Awake() {
    if (!instance) instance = this;
}

void CutScene::Start() { target = targetPosition; }

void CutScene::Update() {
    if (isStop || !Baggy || !target) return;
    Transform& b = Baggy->transform();
    const glm::vec3 goal = target->transform().position();
    b.SetPosition(StepToward(b.position(), goal, speed * Time::deltaTime()));
    FaceToward(*Baggy, goal);
    if (glm::distance(b.position(), goal) <= 0.1f) {
        if (auto* a = BaggyAnimator.get()) a->SetEnabled(true);
        // This latches: changing target afterwards moves nothing until isStop is cleared.
        isStop = true;
    }
}

}  // namespace quill
