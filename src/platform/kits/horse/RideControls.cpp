#include "platform/kits/horse/RideControls.h"

#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"

namespace quill {
QUILL_COMPONENT(RideControls)

HorseLocomotion* RideControls::Ridden() const {
    if (RiderLocomotion* r = rider.get(); r && r->mount) return r->mount.get();
    return horse.get();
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
