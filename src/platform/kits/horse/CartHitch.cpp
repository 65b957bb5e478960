/*
 * Start lines the cart up straight behind the horse, and LateUpdate then drags it. The direction
 * comes from the cart's own last position and not from the horse's heading, so the cart swings
 * round gradually in a turn.
 */
#include "platform/kits/horse/CartHitch.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {
QUILL_COMPONENT(CartHitch)

void CartHitch::Start() {
    if (!horse) return;
    const Transform& h = horse->transform();
    glm::vec3 back = -h.forward();
    back.y = 0;
    // A horse facing straight up or down has no flat direction, and normalizing a zero vector
    // would give NaN.
    if (glm::length(back) < 1e-4f) back = {0, 0, -1};
    transform().SetPosition(h.position() + glm::normalize(back) * length);
    transform().SetRotation(h.rotation());
}

void CartHitch::LateUpdate() {
    if (!horse) return;
    const glm::vec3 hitch = horse->transform().position();
    glm::vec3 p = transform().position();
    glm::vec3 towards = hitch - p;
    towards.y = 0;
    const float d = glm::length(towards);
    if (d < 1e-4f) return;
    // With the hitch at x 10, the cart at x 6 and a length of 3, the direction is +1 and the cart
    // lands at x 7.
    towards /= d;
    // Dragged, never pushed ahead: the cart keeps its length behind the hitch.
    p = hitch - towards * length;
    RaycastHit hit;
    if (Engine::Get().physics().Raycast({p + glm::vec3(0, 60, 0), {0, -1, 0}}, hit, unsigned(groundMask)))
        p.y = hit.point.y;
    else
        p.y = hitch.y;
    transform().SetPosition(p);
    transform().LookAt(glm::vec3(hitch.x, p.y, hitch.z));
}

}  // namespace quill
