#include "platform/kits/horse/SolidAhead.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {

bool SolidAhead(glm::vec3 feet, glm::vec3 direction, float step, const BodyExtent& body, unsigned mask) {
    if (mask == 0 || step <= 0 || glm::length(direction) < 1e-4f) return false;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), direction));
    const auto solid = [](const Collider& c) { return !c.isTrigger(); };
    // A hit this close means the ray starts inside the collider.
    constexpr float kInside = 1e-3f;
    for (float up : {0.3f, 0.75f})
        for (float across : {-1.0f, 0.0f, 1.0f}) {
            const glm::vec3 from = feet + glm::vec3(0, body.height * up, 0) + side * (body.halfWidth * across);
            RaycastHit hit;
            if (Engine::Get().physics().Raycast({from, direction}, hit, mask, solid) && hit.distance > kInside &&
                hit.distance < body.reach + step)
                return true;
        }
    return false;
}

}  // namespace quill
