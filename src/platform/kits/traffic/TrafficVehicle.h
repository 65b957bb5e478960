#pragma once
// A vehicle of the road-traffic kit: it drives from point to point of its lane at its own speed,
// facing the way it goes, and starts the lane again after the last point (or turns back).
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class TrafficVehicle : public Component {
public:
    std::vector<ObjectRef> lane;
    float speed = 8;        // units a second
    bool pingPong = false;  // drive the lane back instead of jumping to its start
    int nextPoint = 0;

    // One step of driving; the controller calls it while traffic runs.
    void Drive(float dt);
    static void Declare(TypeBuilder<TrafficVehicle>& d);

private:
    int direction_ = 1;
};

}  // namespace quill
