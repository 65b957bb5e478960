/*
 * Lets the animator's current state decide whether the horse moves, then combines a flat step
 * along the lane with a height worked out from the jump's progress. The height is measured from
 * where the horse stood at start, so the lane points' own heights have no effect.
 */
#include "care/RivalHorse.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/media/Animator.h"

namespace quill {

QUILL_COMPONENT(RivalHorse)

void RivalHorse::Declare(TypeBuilder<RivalHorse>& d) {
    d.Field("lane", &RivalHorse::lane)
        .Field("speed", &RivalHorse::speed)
        .Field("jumpHeight", &RivalHorse::jumpHeight)
        .Field("jumpLength", &RivalHorse::jumpLength)
        .Field("nextPoint", &RivalHorse::nextPoint);
}

void RivalHorse::Start() { groundY_ = transform().position().y; }

void RivalHorse::Update() {
    auto* animator = GetComponent<Animator>();
    if (!animator) return;
    const std::string& state = animator->state();
    const bool jumping = state == "H_Jump_Canter";
    if (!jumping && state != "H_Canter") return;
    const float dt = Time::deltaTime();
    glm::vec3 at = transform().position();
    if (nextPoint < int(lane.size())) {
        if (GameObject* point = lane[nextPoint].get()) {
            glm::vec3 goal = point->transform().position();
            // Flattening the goal keeps the heading level and the distance horizontal.
            goal.y = at.y;
            const glm::vec3 delta = goal - at;
            const float distance = glm::length(delta);
            const float step = speed * dt;
            if (distance > 1e-4f) transform().LookAt(goal);
            // Snapping to a point within reach avoids overshooting it, and also keeps the division
            // below away from a zero distance.
            if (distance <= step) {
                at = goal;
                ++nextPoint;
            } else {
                at += delta / distance * step;
            }
        } else {
            ++nextPoint;
        }
    }
    // Progress runs from 0 to 1: 0.4 s into a 0.8 s jump gives 0.5, where the sine peaks and adds
    // the full 1.2 units. At 1 the horse is back on the ground.
    const float t = jumping && jumpLength > 0 ? std::min(animator->stateTime() / jumpLength, 1.0f) : 1.0f;
    at.y = groundY_ + (t < 1 ? jumpHeight * std::sin(t * 3.14159265f) : 0.0f);
    transform().SetPosition(at);
}

}  // namespace quill
