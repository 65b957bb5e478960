/*
 * Ends a care course when an object tagged Player enters the trigger: the checkpoint and its map
 * marker go, the horse's end sweep starts, then the control canvas and riding controls are
 * switched off.
 */
#include "care/CheckPointLast.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "care/HorseKitLinks.h"
#include "care/Horse_Attack.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(CheckPointLast)

void CheckPointLast::Declare(TypeBuilder<CheckPointLast>& d) {
    d.Field("checkpointsound", &CheckPointLast::checkpointsound);
}

void CheckPointLast::OnTriggerEnter(Collider& other) {
    GameObject& horse = other.gameObject();
    if (!horse.CompareTag("Player")) return;
    if (AudioSource* sound = checkpointsound.get()) sound->Play();
    gameObject().SetActive(false);
    HorseKitLinks::RemoveMapMarker(&gameObject());
    // Children count from 0, so this is the ninth; reordering the horse's children would start the
    // wrong object.
    if (GameObject* sweep = horse.GetChild(8))
        sweep->SetActive(true);
    else
        Debug::Log(fmt::format("CheckPointLast: {} has no child 8 to end the level with", PathOf(&horse)));
    GameManagerSurvivalCare::SetControlCanvas(false);
    Horse_Attack::ControlsOff();
}

}  // namespace quill
