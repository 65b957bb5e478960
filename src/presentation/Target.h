#pragma once
// A waypoint trigger of a cut-scene walker: the walker (tagged "Animal") arriving sets its
// animator's "idle" and sends it on to the next waypoint.
#include "platform/core/Component.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"

namespace quill {

class Target : public Component {
public:
    ObjectRef nextTarget;
    Ref<Animator> HorseWalk;

    void OnTriggerEnter(Collider& other) override;

    static void Declare(TypeBuilder<Target>& d) {
        d.Field("nextTarget", &Target::nextTarget).Field("HorseWalk", &Target::HorseWalk);
    }
};

}  // namespace quill
