/*
 * Pins the figure to its seat by reparenting it and copying the seat's position and rotation in
 * each Update, once the Pickup found at Start is picked or free ride is on.
 */
#include "taxi/PassengerPosition.h"

#include "platform/kits/horse/Rider.h"
#include "taxi/GameManager.h"

namespace quill {
QUILL_COMPONENT(PassengerPosition)

void PassengerPosition::Start() {
    // Both are read just once here, so a later change of Pickup::instance or isFreeMode goes
    // unnoticed.
    pickupInstance = Pickup::instance;
    if (GameManager* gm = GameManager::instance.get()) freeMode = gm->isFreeMode;
}

void PassengerPosition::Update() {
    const Pickup* pickup = pickupInstance.get();
    if (!(pickup && pickup->IsPicked) && !freeMode) return;
    GameObject* seat = p.get();
    if (!seat) return;
    if (auto* rider = GetComponent<Rider>(); rider && rider->enabled()) rider->SetEnabled(false);
    if (gameObject().parent() != seat) gameObject().SetParent(seat, true);
    const Transform& s = seat->transform();
    transform().SetRotation(s.rotation());
    transform().SetPosition(s.position());
}

}  // namespace quill
