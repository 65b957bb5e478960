/*
 * Waits 6.5 s through a named Invoke, then asks the live care controller to complete the level, or
 * logs when there is none.
 */
#include "care/HorseEvilAway.h"

#include "care/GameManagerSurvivalCare.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(HorseEvilAway)

void HorseEvilAway::Declare(TypeBuilder<HorseEvilAway>& d) { d.Method("delaytoMC", &HorseEvilAway::delaytoMC); }

void HorseEvilAway::Start() { Invoke("delaytoMC", 6.5); }

void HorseEvilAway::delaytoMC() {
    // The level may have ended during the wait, and completion is dropped in that case.
    if (GameManagerSurvivalCare::LevelHasEnded()) return;
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get())
        care->LevelComplete();
    else
        Debug::Log("HorseEvilAway: no live care controller to complete the level");
}

}  // namespace quill
