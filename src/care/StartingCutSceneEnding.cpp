/*
 * Shows the horse picked by the care controller's horseIndex, then lets a timed Invoke swap the
 * opening for the first instructions. The two steps are independent: a missing controller or an
 * index outside Horses is logged, and the instructions are still scheduled.
 */
#include "care/StartingCutSceneEnding.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(StartingCutSceneEnding)

void StartingCutSceneEnding::Declare(TypeBuilder<StartingCutSceneEnding>& d) {
    d.Field("FirstInstructions", &StartingCutSceneEnding::FirstInstructions)
        .Field("time", &StartingCutSceneEnding::time)
        .Field("Horses", &StartingCutSceneEnding::Horses)
        .Method("ShowFirstInstructions", &StartingCutSceneEnding::ShowFirstInstructions);
}

void StartingCutSceneEnding::Start() {
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get()) {
        const int h = care->horseIndex;
        // With three entries, 0 to 2 pass, while -1 or 3 is logged instead of reading outside the
        // vector.
        if (h >= 0 && h < int(Horses.size())) {
            if (GameObject* horse = Horses[h].get()) horse->SetActive(true);
        } else {
            Debug::Log(fmt::format("StartingCutSceneEnding: Horses has no entry {}", h));
        }
    } else {
        Debug::Log("StartingCutSceneEnding: no live care controller to read the chosen horse from");
    }
    Invoke("ShowFirstInstructions", time);
}

void StartingCutSceneEnding::ShowFirstInstructions() {
    if (GameObject* panel = FirstInstructions.get()) panel->SetActive(true);
    // Runs even when no panel is set, so the opening object goes off either way.
    gameObject().SetActive(false);
}

}  // namespace quill
