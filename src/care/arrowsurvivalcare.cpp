/*
 * Turns the arrow toward its current target on every frame. Start loads the level's two end points
 * from the care controller but aims at the carrier first, and other code then moves the target on
 * through SetFirstTarget and ChangeTarget. SetFirstTarget has to come first: ChangeTarget does not
 * mark the first target as set, so a later first call would turn the arrow back to the start
 * point.
 */
#include "care/arrowsurvivalcare.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "care/HorseKitLinks.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(arrowsurvivalcare)

void arrowsurvivalcare::Declare(TypeBuilder<arrowsurvivalcare>& d) {
    d.Static("instance", &arrowsurvivalcare::instance, StaticAccess::ReadOnly)
        .Field("startTarget", &arrowsurvivalcare::startTarget)
        .Field("endTarget", &arrowsurvivalcare::endTarget)
        .Field("target", &arrowsurvivalcare::target)
        .Field("levelIndexsurvivalcare", &arrowsurvivalcare::levelIndexsurvivalcare)
        .Field("horse", &arrowsurvivalcare::horse)
        .Field("isTargetSet", &arrowsurvivalcare::isTargetSet)
        .Method("ChangeTarget", &arrowsurvivalcare::ChangeTarget)
        .Method("SetFirstTarget", &arrowsurvivalcare::SetFirstTarget);
}

void arrowsurvivalcare::Awake() {
    // The first live arrow keeps the shared reference; a later one does not replace it.
    if (!instance) instance = this;
}

void arrowsurvivalcare::Start() {
    isTargetSet = false;
    GameObject* carrier = HorseKitLinks::FindCarrier();
    horse = carrier ? carrier->GetComponent<PassengerDetails>() : nullptr;
    levelIndexsurvivalcare = PlayerPrefs::GetInt(SavedProgress::LevelIndexsurvival, 0);
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get()) {
        const int i = levelIndexsurvivalcare;
        // The index must fit both lists. With five start points and four end points, level 4 is
        // refused and both targets keep their earlier values.
        if (i >= 0 && i < int(care->startPoints.size()) && i < int(care->endPoints.size())) {
            startTarget = care->startPoints[i];
            endTarget = care->endPoints[i];
        } else {
            Debug::Log(fmt::format("arrowsurvivalcare: no start or end point for care level {}", i));
        }
    } else {
        Debug::Log("arrowsurvivalcare: no care level controller to read the targets from");
    }
    // Without a carrier the arrow aims at the start target at once, and if that is empty too,
    // Update leaves its rotation alone.
    target = carrier ? ObjectRef(carrier) : startTarget;
}

void arrowsurvivalcare::Update() {
    if (GameObject* t = target.get()) transform().LookAt(t->transform().position());
}

void arrowsurvivalcare::ChangeTarget() { target = endTarget; }

void arrowsurvivalcare::SetFirstTarget() {
    if (isTargetSet) return;
    isTargetSet = true;
    target = startTarget;
}

}  // namespace quill
