/*
 * Flies from target to target, with index counting the stages from 0 to 4. Stage 0 arrives within
 * 1 unit and slides sideways until timer reaches 3; later stages arrive within 0.1, and the last
 * arrival hands the level over.
 */
#include "taxi/cutSceneRotate.h"

#include "platform/core/Time.h"
#include "presentation/CutSceneSteps.h"
#include "taxi/LevelHandOff.h"

namespace quill {
QUILL_COMPONENT(cutSceneRotate)

void cutSceneRotate::Start() { gameManagerInstance = GameManager::instance; }

void cutSceneRotate::Update() {
    if (!target) return;
    Transform& t = transform();
    const float dt = Time::deltaTime();
    // While rotate is set, dist keeps its arrival value, so the slide cannot carry the object out
    // of the stage 0 range before the timer ends.
    if (!rotate && index != 4) {
        t.SetPosition(StepToward(t.position(), target->transform().position(), speed * dt));
        if (targetPerson) FaceToward(gameObject(), targetPerson->transform().position());
        dist = glm::distance(t.position(), target->transform().position());
    }
    if (dist <= 1.0f && index == 0) {
        timer += dt;
        if (targetPerson) FaceToward(gameObject(), targetPerson->transform().position());
        rotate = true;
        t.Translate(t.right() * dt, Space::World);
        if (timer >= 3) {
            rotate = false;
            speed = 10;
            index = 1;
            target = target2;
        }
    } else if (dist <= 0.1f) {
        switch (index) {
            case 1:
                speed = 100;
                index = 2;
                target = target3;
                break;
            case 2:
                speed = 10;
                index = 3;
                target = target4;
                targetPerson = targetPerson2;
                break;
            case 3:
                index = 4;
                HandOffToLevel(gameManagerInstance.get());
                break;
            // At index 4 dist stays small because movement has stopped, so later frames land here
            // without a second hand-over.
            default: break;
        }
    }
}

}  // namespace quill
