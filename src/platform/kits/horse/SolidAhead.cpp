#include "platform/kits/horse/SolidAhead.h"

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
    const auto blocks = [&](const Collider& c) {
        if (c.isTrigger()) return false;
        // Every ray lies within `near` of the feet along x and z.
        const Aabb bounds = c.WorldBounds();
        if (bounds.min.x > feet.x + near || bounds.max.x < feet.x - near || bounds.min.z > feet.z + near ||
            bounds.max.z < feet.z - near)
            return false;
        // The low rays go at a fifth of the body's height, well under a trough's rim (0.6 m) even
        // where the prop stands a little lower than the feet; the high ones at three quarters.
        for (float up : {0.2f, 0.75f})
            for (float across : {-1.0f, 0.0f, 1.0f}) {
                const glm::vec3 from = feet + glm::vec3(0, body.height * up, 0) + side * (body.halfWidth * across);
                const float t = c.Raycast(from, direction);
                if (t > kInside && t < range) return true;
            }
        return false;
    };
    // The rays are short and the world's ray cast tries every collider: in one pass (its own ray
    // takes none) the solid colliders near enough to reach meet the rays, until one blocks.
    bool blocked = false;
    RaycastHit none;
    Engine::Get().physics().Raycast({feet, direction}, none, mask, [&](const Collider& c) {
        if (!blocked) blocked = blocks(c);
        return false;
    });
    return blocked;
}

}  // namespace quill
