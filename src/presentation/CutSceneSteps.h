#pragma once
// What the cut-scene cameras share: stepping toward a point without passing it, and facing one.
#include <glm/glm.hpp>

namespace quill {

class GameObject;

// `from` moved toward `to` by at most `maxStep`.
glm::vec3 StepToward(glm::vec3 from, glm::vec3 to, float maxStep);

// Turns an object's forward axis at a point, world up as up (nothing when it is on the point).
void FaceToward(GameObject& object, glm::vec3 point);

}  // namespace quill
