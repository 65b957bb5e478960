#pragma once
// A mount point: the horse (tagged "Animal") arriving lights the mount button, shows the
// attack button and hides the other controls, once.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace quill {

class Horse_PickPoint : public Component {
public:
    ObjectRef mountbtn;
    ObjectRef buttons;
    ObjectRef Attackbtn;

    void OnTriggerEnter(Collider& other) override;

    static void Declare(TypeBuilder<Horse_PickPoint>& d) {
        d.Field("mountbtn", &Horse_PickPoint::mountbtn)
            .Field("buttons", &Horse_PickPoint::buttons)
            .Field("Attackbtn", &Horse_PickPoint::Attackbtn);
    }
};

}  // namespace quill
