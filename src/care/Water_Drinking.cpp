/*
 * Runs the drinking stop from a trigger. Entry plays the sound and animation, clears this point's
 * markers, swaps the route arrows, locks the controls and reveals the grass point, then schedules
 * delaytograss to hand the controls back. The lock has two parts, the control canvas and the
 * attack controller, and both are released there.
 */
#include "care/Water_Drinking.h"

#include "care/GameManagerSurvivalCare.h"
#include "care/HorseKitLinks.h"
#include "care/Horse_Attack.h"
#include "platform/core/Engine.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Water_Drinking)

void Water_Drinking::Declare(TypeBuilder<Water_Drinking>& d) {
    d.Field("GrassPoint", &Water_Drinking::GrassPoint)
        .Field("joystick", &Water_Drinking::joystick)
        .Field("drinksound", &Water_Drinking::drinksound)
        .Method("delaytograss", &Water_Drinking::delaytograss);
}

void Water_Drinking::OnTriggerEnter(Collider& other) {
    GameObject& horse = other.gameObject();
    if (!horse.CompareTag("Player")) return;
    if (AudioSource* sound = drinksound.get()) sound->Play();
    if (GameObject* marker = gameObject().GetChild(0)) marker->SetActive(false);
    HorseKitLinks::RemoveMapMarker(&gameObject());
    GameManagerSurvivalCare::SetControlCanvas(false);
    if (auto* animator = horse.GetComponent<Animator>()) animator->Play("H_Drink");
    Engine& engine = Engine::Get();
    if (GameObject* arrows = engine.FindWithTag("RoadArrows"))
        engine.Destroy(*arrows);
    else
        Debug::Log("Water_Drinking: no route arrows tagged RoadArrows to remove");
    // The tag sits on a parent object, and it is the parent's first child that gets switched on. A
    // missing parent and a missing child both end in the same log message.
    GameObject* second = engine.FindWithTag("RoadArrowsSecond");
    if (GameObject* first = second ? second->GetChild(0) : nullptr)
        first->SetActive(true);
    else
        Debug::Log("Water_Drinking: no route arrows tagged RoadArrowsSecond with a first child");
    Horse_Attack::ControlsOff();
    if (GameObject* grass = GrassPoint.get()) grass->SetActive(true);
    // The joystick is let go as part of the lock, so a finger still holding it does not keep
    // steering the horse.
    HorseKitLinks::ReleaseJoystick(joystick.get());
    // The method is named by a string that matches its entry in Declare, so a rename has to change
    // both.
    Invoke("delaytograss", 2.5);
}

void Water_Drinking::delaytograss() {
    // A level that has already ended keeps its controls off.
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get(); care && care->levelEnded()) return;
    // The canvas comes back even when there is no attack controller; only the second half of the
    // release is skipped and logged.
    GameManagerSurvivalCare::SetControlCanvas(true);
    if (Horse_Attack* attack = Horse_Attack::ins.get())
        attack->horsecontrolsactive();
    else
        Debug::Log("Water_Drinking: no live attack controller to hand the controls back");
}

}  // namespace quill
