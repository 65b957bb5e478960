/*
 * Moves a vehicle along its lane by spending a distance budget each step, carrying what is left
 * past each point it reaches.
 */
#include "platform/kits/traffic/TrafficVehicle.h"

#include "platform/core/GameObject.h"

namespace quill {

QUILL_COMPONENT(TrafficVehicle)

void TrafficVehicle::Declare(TypeBuilder<TrafficVehicle>& d) {
    d.Field("lane", &TrafficVehicle::lane)
        .Field("speed", &TrafficVehicle::speed)
        .Field("pingPong", &TrafficVehicle::pingPong)
        .Field("nextPoint", &TrafficVehicle::nextPoint);
}

void TrafficVehicle::Drive(float dt) {
    const int count = int(lane.size());
    if (count == 0) return;
    // With speed 8 and dt 0.5 the budget is 4 units: a point 3 units away is reached and the last
    // unit goes toward the next.
    float budget = speed * dt;
    // A vehicle may pass more than one point in a long frame, but never loops forever on a lane
    // whose points all sit in one place.
    for (int guard = 0; guard <= count && budget > 0; ++guard) {
        if (nextPoint < 0 || nextPoint >= count) nextPoint = 0;
        GameObject* point = lane[nextPoint].get();
        if (!point) return;
        const glm::vec3 here = transform().position();
        const glm::vec3 goal = point->transform().position();
        const glm::vec3 delta = goal - here;
        const float distance = glm::length(delta);
        // On the point itself there is no direction to face, so the old facing stays.
        if (distance > 1e-4f) transform().LookAt(goal);
        if (distance > budget) {
            transform().SetPosition(here + delta / distance * budget);
            return;
        }
        transform().SetPosition(goal);
        budget -= distance;
        if (pingPong && count > 1) {
            // With three points, going forward at index 2, index 3 is out of range: direction_
            // flips and point 1 comes next.
            if (nextPoint + direction_ < 0 || nextPoint + direction_ >= count) direction_ = -direction_;
            nextPoint += direction_;
        } else {
            nextPoint = (nextPoint + 1) % count;
        }
    }
}

}  // namespace quill
