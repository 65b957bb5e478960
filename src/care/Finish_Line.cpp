/*
 * Decides a race by the tag of whatever enters the trigger. The player's arrival activates a child
 * of the race horse, while a rival's arrival starts a delayed failure through the care controller;
 * both hide the control canvas and joystick at once.
 */
#include "care/Finish_Line.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "care/Horse_Attack.h"
#include "care/ThreeTwoOneGo.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Finish_Line)

void Finish_Line::Declare(TypeBuilder<Finish_Line>&) {}

void Finish_Line::OnTriggerEnter(Collider& other) {
    GameObject& arrival = other.gameObject();
    if (arrival.CompareTag("Player")) {
        Horse_Attack::ControlsOff();
        GameManagerSurvivalCare::SetControlCanvas(false);
        GameManagerSurvivalCare::SetJoystickShown(false);
        ThreeTwoOneGo* race = ThreeTwoOneGo::ins.get();
        GameObject* horse = race ? race->player.get() : nullptr;
        // The child is found by position, so the horse's hierarchy must keep it at index 8. A
        // missing race, horse or child all end in the same log line.
        if (GameObject* sweep = horse ? horse->GetChild(8) : nullptr)
            sweep->SetActive(true);
        else
            Debug::Log("Finish_Line: no race horse with a child 8 to end the level with");
        ThreeTwoOneGo::PlayOnRivals("H_Idle_Decline");
    } else if (arrival.CompareTag("RacingHorseone") || arrival.CompareTag("RacingHorsetwo")) {
        GameManagerSurvivalCare::SetControlCanvas(false);
        GameManagerSurvivalCare::SetJoystickShown(false);
        ThreeTwoOneGo::PlayOnRivals("H_Idle_Decline");
        StartSequence(delaytofail());
    }
}

Sequence Finish_Line::delaytofail() {
    // Rivals arriving 0.5 s apart start two sequences, due at 1.2 s and 1.7 s: the first fails the
    // level and the second finds it ended.
    co_await Wait{1.2};
    // The level ended meanwhile (the other rival arrived first): no second ending.
    if (GameManagerSurvivalCare::LevelHasEnded()) co_return;
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get())
        care->LevelFailBecause("A rival crossed the line first.");
    else
        Debug::Log("Finish_Line: no live care controller to fail the level");
}

}  // namespace quill
