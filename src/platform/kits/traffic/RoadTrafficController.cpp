/*
 * Gathers the vehicles under its object once, at Start, and each frame drives those still alive
 * and active by one scaled time step.
 */
#include "platform/kits/traffic/RoadTrafficController.h"

#include "platform/core/Time.h"
#include "platform/kits/traffic/TrafficVehicle.h"

namespace quill {

QUILL_COMPONENT(RoadTrafficController)

void RoadTrafficController::Declare(TypeBuilder<RoadTrafficController>& d) {
    d.Field("speedScale", &RoadTrafficController::speedScale);
}

void RoadTrafficController::Start() {
    std::vector<TrafficVehicle*> found;
    gameObject().GetComponentsInChildren<TrafficVehicle>(found, true);
    // A vehicle added under the object later is not picked up.
    vehicles_.assign(found.begin(), found.end());
}

void RoadTrafficController::Update() {
    const float dt = Time::deltaTime() * speedScale;
    if (dt <= 0) return;
    for (auto& v : vehicles_)
        if (TrafficVehicle* vehicle = v.get(); vehicle && vehicle->isActiveAndEnabled()) vehicle->Drive(dt);
}

}  // namespace quill
