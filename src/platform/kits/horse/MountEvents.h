#pragma once
// Runs its bindings once each time the rider mounts a horse: what a level does on mounting
// (turning its route arrow, say) without the ride controls knowing the level.
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/kits/horse/RiderLocomotion.h"

namespace quill {

class MountEvents : public Component {
public:
    Ref<RiderLocomotion> rider;
    std::vector<Binding> onMount;

    void Update() override;

    static void Declare(TypeBuilder<MountEvents>& d) {
        d.Field("rider", &MountEvents::rider).Field("onMount", &MountEvents::onMount);
    }

private:
    bool wasMounted_ = false;
};

}  // namespace quill
