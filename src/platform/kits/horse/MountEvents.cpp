/*
 * Fires the bindings in the update that first sees the rider's mount set.
 */
#include "platform/kits/horse/MountEvents.h"

namespace quill {
QUILL_COMPONENT(MountEvents)

void MountEvents::Update() {
    const RiderLocomotion* r = rider.get();
    const bool mounted = r && r->mount;
    if (mounted && !wasMounted_) {
        // Copied, so a binding that changes onMount cannot upset this loop.
        const auto bindings = onMount;
        for (const auto& b : bindings) b.Invoke();
    }
    wasMounted_ = mounted;
}

}  // namespace quill
