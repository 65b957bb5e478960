/*
 * Keeps camera, ride buttons and rider on the horse that GameManagerSurvivalCare names by
 * horseIndex. The index is read anew each frame; the links are rewritten only when the horse
 * differs from linked_, while the rider is moved every frame.
 */
#include "care/ChosenHorseLinks.h"

#include "care/GameManagerSurvivalCare.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RideControls.h"

namespace quill {

QUILL_COMPONENT(ChosenHorseLinks)

void ChosenHorseLinks::Declare(TypeBuilder<ChosenHorseLinks>& d) {
    d.Field("followCamera", &ChosenHorseLinks::followCamera)
        .Field("rideControls", &ChosenHorseLinks::rideControls)
        .Field("seatedRider", &ChosenHorseLinks::seatedRider)
        .Field("linked", &ChosenHorseLinks::linked_);
}

void ChosenHorseLinks::LateUpdate() {
    GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get();
    if (!care) return;
    const int h = care->horseIndex;
    // An index with no entry, or an empty horsePlayer, leaves the earlier links as they are.
    if (h < 0 || h >= int(care->horsePlayer.size())) return;
    GameObject* horse = care->horsePlayer[h].get();
    if (!horse) return;
    // linked_ starts empty, so the first valid horse counts as a change.
    if (linked_ != ObjectRef(horse)) {
        linked_ = horse;
        if (FollowCamera* camera = followCamera.get()) {
            camera->target = horse;
            camera->Snap();
        }
        if (RideControls* controls = rideControls.get()) controls->horse = horse->GetComponent<HorseLocomotion>();
    }
    // The rider stays a root of the scene and sits where the seat is, frame by frame.
    GameObject* rider = seatedRider.get();
    GameObject* seat = horse->FindChild("Seat");
    // A hidden horse leaves the rider where it last sat.
    if (rider && seat && horse->activeInHierarchy())
        rider->transform().SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
}

}  // namespace quill
