/*
 * Converts between screen positions and world rays or points, and builds the view and projection
 * matrices, for a camera looking along its local +z. The conversions share their steps: rect picks
 * the pixel area, a position in it maps to -1..1, and the tangent of half the vertical field of
 * view scales it. A change to one has to be made in the others, or WorldToScreenPoint and
 * ScreenToWorldPoint no longer undo each other.
 */
#include "platform/media/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/UiSystem.h"

namespace quill {

QUILL_COMPONENT(Camera)
QUILL_COMPONENT(MeshRenderer)

void Camera::Declare(TypeBuilder<Camera>& d) {
    d.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
    Camera* found = nullptr;
    Engine::Get().ForEachObject(
        [&](GameObject& o) {
            // Returning true goes on to the next object and false ends the search, so the first
            // match wins; with no match the result is null.
            if (!o.CompareTag("MainCamera")) return true;
            auto* c = o.GetComponent<Camera>();
            if (!c || !c->enabled()) return true;
            found = c;
            return false;
        },
        false);
    return found;
}

Ray Camera::ScreenPointToRay(glm::vec2 p, glm::vec2 screen) const {
    const glm::vec2 origin = glm::vec2(rect.x, rect.y) * screen;
    // At least one pixel each way, so an empty viewport causes no division by zero here or in the
    // aspect.
    const glm::vec2 size = glm::max(glm::vec2(rect.z, rect.w) * screen, glm::vec2(1));
    // On a full 800 by 600 screen, the pixel (600, 300) becomes (0.5, 0).
    const glm::vec2 ndc = (p - origin) / size * 2.0f - 1.0f;
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = size.x / size.y;
    const glm::vec3 local = glm::normalize(glm::vec3(ndc.x * t * aspect, ndc.y * t, 1));
    return {transform().position(), transform().rotation() * local};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::vec2 screen) const {
    const glm::vec2 origin = glm::vec2(rect.x, rect.y) * screen;
    const glm::vec2 size = glm::max(glm::vec2(rect.z, rect.w) * screen, glm::vec2(1));
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = size.x / size.y;
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // A point in the camera's own plane has no place on the screen; keep it finite.
    const float z = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    // Behind the camera z is negative and mirrors x and y, so a caller has to check the returned z
    // before using the position.
    const glm::vec2 ndc{local.x / (z * t * aspect), local.y / (z * t)};
    return {origin + (ndc + 1.0f) * 0.5f * size, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return WorldToScreenPoint(world, Engine::Get().ui().screenSize);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 p, glm::vec2 screen) const {
    const glm::vec2 origin = glm::vec2(rect.x, rect.y) * screen;
    const glm::vec2 size = glm::max(glm::vec2(rect.z, rect.w) * screen, glm::vec2(1));
    const glm::vec2 ndc = (glm::vec2(p) - origin) / size * 2.0f - 1.0f;
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = size.x / size.y;
    // p.z is the depth along the view axis, not the length of the ray, so it scales the sideways
    // parts too: at 90 degrees, ndc.y 0.5 and depth 10 lie 5 units up.
    const glm::vec3 local{ndc.x * t * aspect * p.z, ndc.y * t * p.z, p.z};
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 p) const { return ScreenToWorldPoint(p, Engine::Get().ui().screenSize); }

glm::mat4 Camera::ViewMatrix() const {
    // Looking down +z with y up: a left-handed view, mirrored into GL's right-handed clip space.
    const glm::vec3 eye = transform().position();
    return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The caller gives the aspect; rect plays no part here. Depth maps to -1..1, as GL expects.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

void MeshRenderer::Declare(TypeBuilder<MeshRenderer>& d) {
    d.Field("shape", &MeshRenderer::shape)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("materialCount", &MeshRenderer::materialCount)
        .Field("textureOffset", &MeshRenderer::textureOffset);
}

bool MeshRenderer::SetTextureOffset(glm::vec2 offset) {
    // Without a material the offset stays as it was and the caller gets false.
    if (materialCount < 1) return false;
    textureOffset = offset;
    return true;
}

}  // namespace quill
