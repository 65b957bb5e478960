/*
 * One link in a chain of triggers: each crossing removes its own map marker and activates whatever
 * nextpoint names.
 */
#include "care/CheckPointsCrossing.h"

#include "care/HorseKitLinks.h"
#include "platform/physics/Collider.h"

namespace quill {

QUILL_COMPONENT(CheckPointsCrossing)

void CheckPointsCrossing::Declare(TypeBuilder<CheckPointsCrossing>& d) {
    d.Field("nextpoint", &CheckPointsCrossing::nextpoint)
        .Field("checkpointsound", &CheckPointsCrossing::checkpointsound);
}

void CheckPointsCrossing::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    gameObject().SetActive(false);
    HorseKitLinks::RemoveMapMarker(&gameObject());
    // An empty nextpoint ends the chain here, with the sound still played.
    if (GameObject* next = nextpoint.get()) next->SetActive(true);
    if (AudioSource* sound = checkpointsound.get()) sound->Play();
}

}  // namespace quill
