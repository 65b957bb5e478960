/*
 * Passes the buttons' calls on to the horse that Ridden picks: the rider's mount if there is one,
 * else the fixed horse; with neither, the call does nothing. Update follows the same choice and
 * puts the up and down buttons away while that horse cannot fly.
 */
#include "platform/kits/horse/RideControls.h"

#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/ui/Ui.h"

namespace quill {
QUILL_COMPONENT(RideControls)

HorseLocomotion* RideControls::Ridden() const {
    if (RiderLocomotion* r = rider.get(); r && r->mount) return r->mount.get();
    return horse.get();
}

void RideControls::Update() {
    const HorseLocomotion* h = Ridden();
    const bool grounded = h && !h->canFly;
    // The children are scanned only when the answer changes, not in each frame.
    if (grounded == grounded_) return;
    grounded_ = grounded;
    if (!grounded) {
        for (const ObjectRef& b : putAway_)
            if (b) b->SetActive(true);
        putAway_.clear();
        return;
    }
    for (int i = 0; i < gameObject().childCount(); ++i) {
        GameObject* child = gameObject().GetChild(i);
        auto* button = child ? child->GetComponent<Button>() : nullptr;
        // Buttons that are already hidden are left out of putAway_, so the return to a flying
        // horse does not show what something else had switched off.
        if (!button || !child->activeSelf()) continue;
        for (const auto& binding : button->onClick)
            if (binding.call == "RideControls.Up" || binding.call == "RideControls.Down") {
                child->SetActive(false);
                putAway_.emplace_back(child);
                // One match is enough; going on could list the same button twice.
                break;
            }
    }
}

void RideControls::Gallop() {
    if (auto* h = Ridden()) h->Gallop();
}
void RideControls::Jump() {
    if (auto* h = Ridden()) h->Jump();
}
void RideControls::Fly() {
    if (auto* h = Ridden()) h->Fly();
}
void RideControls::Up() {
    if (auto* h = Ridden()) h->Up();
}
void RideControls::Down() {
    if (auto* h = Ridden()) h->Down();
}
void RideControls::Mount() {
    if (auto* r = rider.get()) r->Mount();
}

}  // namespace quill
