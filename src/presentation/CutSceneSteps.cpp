/*
 * Stateless movement helpers that also cope with an object already at its destination.
 */
#include "presentation/CutSceneSteps.h"

#include "platform/core/GameObject.h"

namespace quill {

glm::vec3 StepToward(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // A step that would reach or pass the goal ends on it.
    if (length <= maxStep || length == 0) return to;
    return from + d / length * maxStep;
}

void FaceToward(GameObject& object, glm::vec3 point) {
    if (point != object.transform().position()) object.transform().LookAt(point);
}

}  // namespace quill
