#pragma once
// Camera data for the player's renderer and for pointer rays through the main camera
// (the first enabled camera tagged "MainCamera").
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    glm::vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height in screen fractions
    glm::vec4 backgroundColor{0.45f, 0.62f, 0.82f, 1};

    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    static Camera* main();
    static void Declare(TypeBuilder<Camera>& d);
};

}  // namespace quill
