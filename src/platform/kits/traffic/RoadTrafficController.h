#pragma once
// The road-traffic kit's controller, on the traffic root: while it is enabled (and its object
// shown) every vehicle under it drives its lane; while it is off they stand where they are.
// Vehicles carry no triggers and no "Player" tag, so traffic never sets off a level's task.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class TrafficVehicle;

class RoadTrafficController : public Component {
public:
    float speedScale = 1;

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<RoadTrafficController>& d);

private:
    std::vector<Ref<TrafficVehicle>> vehicles_;
};

}  // namespace quill
