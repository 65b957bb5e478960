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
    // The layers it draws: bit n for layer n; all of them by default. The minimap camera draws
    // layer 20 (map markers), which the main camera's mask leaves out.
    int cullingMask = -1;
    bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((unsigned(cullingMask) >> layer) & 1u) != 0; }

    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    // Screen pixels from the bottom-left, and as z the distance in front of the camera
    // (negative behind it). Without a screen size, the engine's screen.
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point at a screen position (x, y in pixels) and z in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint, glm::vec2 screenSize) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    static Camera* main();
    static void Declare(TypeBuilder<Camera>& d);
};

}  // namespace quill
