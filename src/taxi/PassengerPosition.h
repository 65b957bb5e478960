#pragma once
// On a seated figure: once the passenger is picked up (every frame in free ride) the figure
// sits still on its seat `p`, wherever the horse or the cart goes.
#include "platform/core/Component.h"
#include "taxi/Pickup.h"

namespace quill {

class PassengerPosition : public Component {
public:
    ObjectRef p;

private:
    Ref<Pickup> pickupInstance;
    bool freeMode = false;

public:
    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<PassengerPosition>& d) {
        d.Field("p", &PassengerPosition::p)
            .Field("pickupInstance", &PassengerPosition::pickupInstance)
            .Field("freeMode", &PassengerPosition::freeMode);
    }
};

}  // namespace quill
