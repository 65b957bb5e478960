#pragma once
// The ride buttons of a control canvas: gallop, jump, fly, up, down and mount act on the
// horse being ridden (the rider's mount), or on `horse` when the scene leads one directly.
// While that horse cannot fly (a draft horse with its cart), the canvas's Up and Down buttons
// are put away, and come back with a horse that can.
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"

namespace quill {

class RideControls : public Component {
public:
    Ref<RiderLocomotion> rider;
    Ref<HorseLocomotion> horse;

    void Update() override;
    void Gallop();
    void Jump();
    void Fly();
    void Up();
    void Down();
    void Mount();
    HorseLocomotion* Ridden() const;

    static void Declare(TypeBuilder<RideControls>& d) {
        d.Field("rider", &RideControls::rider)
            .Field("horse", &RideControls::horse)
            .Method("Gallop", &RideControls::Gallop)
            .Method("Jump", &RideControls::Jump)
            .Method("Fly", &RideControls::Fly)
            .Method("Up", &RideControls::Up)
            .Method("Down", &RideControls::Down)
            .Method("Mount", &RideControls::Mount);
    }

private:
    std::vector<ObjectRef> putAway_;  // the climb and descend buttons this put away
    bool grounded_ = false;
};

}  // namespace quill
