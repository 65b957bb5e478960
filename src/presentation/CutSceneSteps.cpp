/*
 * Stateless helpers that the cut-scene components call for movement, facing and the final handoff.
 */
#include "presentation/CutSceneSteps.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "taxi/GameManager.h"

namespace quill {

glm::vec3 StepToward(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // From (0,0,0) to (3,4,0) with a step of 1, the length is 5 and the result (0.6,0.8,0); with a
    // step of 5 or more, it is the goal itself.
    if (length <= maxStep || length == 0) return to;
    return from + d / length * maxStep;
}

void HandOffToLevel(GameManager* controller) {
    if (!controller) return;
    const auto* level = controller->CurrentLevel();
    if (!level) {
        Debug::Log(fmt::format("cut scene: level {} does not exist", controller->levelIndex));
        return;
    }
    if (level->havePhoneCall) {
        // The panel is optional; PhoneCall runs with or without it.
        if (controller->pnlPhoneCall) controller->pnlPhoneCall->SetActive(true);
        controller->PhoneCall();
    } else {
        controller->StartCutSceneEnd();
    }
}

void FaceToward(GameObject& object, glm::vec3 point) {
    if (point != object.transform().position()) object.transform().LookAt(point);
}

}  // namespace quill
