#include "platform/kits/horse/SolidAhead.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {

bool SolidAhead(glm::vec3 feet, glm::vec3 direction, float step, const BodyExtent& body, unsigned mask) {
    if (mask == 0 || step <= 0 || glm::length(direction) < 1e-4f) return false;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), direction));
    const float range = body.reach + step;
    const float near = range + body.halfWidth;
    // A hit this close means the ray starts inside the collider.
    constexpr float kInside = 1e-3f;
    // Every ray lies within `near` of the feet along x and z; the box stands open up and down.
    constexpr float kOpen = std::numeric_limits<float>::infinity();
    const Aabb reach{{feet.x - near, -kOpen, feet.z - near}, {feet.x + near, kOpen, feet.z + near}};
    // The low rays go at a fifth of the body's height, well under a trough's rim (0.6 m) even
    // where the prop stands a little lower than the feet; the high ones at three quarters.
    return Engine::Get().physics().ForEachSolidOverlapping(reach, mask, [&](const Collider& c) {
        for (float up : {0.2f, 0.75f})
            for (float across : {-1.0f, 0.0f, 1.0f}) {
                const glm::vec3 from = feet + glm::vec3(0, body.height * up, 0) + side * (body.halfWidth * across);
                const float t = c.Raycast(from, direction);
                if (t > kInside && t < range) return true;
            }
        return false;
    });
}

}  // namespace quill
