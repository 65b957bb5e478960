#pragma once
// The care scene shows one of several horses, chosen in the shop; the follow camera, the ride
// buttons and the seated rider must follow whichever it is. Once the care controller has picked
// the horse, this points the camera and the buttons at it and keeps the rider on its "Seat".
#include "platform/core/Component.h"

namespace quill {

class FollowCamera;
class RideControls;

class ChosenHorseLinks : public Component {
public:
    Ref<FollowCamera> followCamera;
    Ref<RideControls> rideControls;
    ObjectRef seatedRider;

    void LateUpdate() override;
    static void Declare(TypeBuilder<ChosenHorseLinks>& d);

private:
    ObjectRef linked_;
};

}  // namespace quill
