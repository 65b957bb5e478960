/*
 * Turns one trigger entry into the level's ending, all within a single call: sound and eating
 * state first, then the grass point's own markers, then the object under the horse and the
 * controls. A missing sound, animator or marker is skipped, so the later steps still run.
 */
#include "care/Grass_Eaten.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "care/HorseKitLinks.h"
#include "care/Horse_Attack.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Grass_Eaten)

void Grass_Eaten::Declare(TypeBuilder<Grass_Eaten>& d) { d.Field("grasssound", &Grass_Eaten::grasssound); }

void Grass_Eaten::OnTriggerEnter(Collider& other) {
    GameObject& horse = other.gameObject();
    if (!horse.CompareTag("Player")) return;
    if (AudioSource* sound = grasssound.get()) sound->Play();
    if (auto* animator = horse.GetComponent<Animator>()) animator->Play("H_Eat");
    if (GameObject* marker = gameObject().GetChild(0)) marker->SetActive(false);
    HorseKitLinks::RemoveMapMarker(&gameObject());
    // Children are found by position, so reordering the horse's children would switch on a
    // different object.
    if (GameObject* sweep = horse.GetChild(8))
        sweep->SetActive(true);
    else
        Debug::Log(fmt::format("Grass_Eaten: {} has no child 8 to end the level with", PathOf(&horse)));
    GameManagerSurvivalCare::SetControlCanvas(false);
    Horse_Attack::ControlsOff();
}

}  // namespace quill
