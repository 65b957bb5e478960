/*
 * Tells two visitors apart by tag: a "Rider" sees the pick-horse panel until it leaves, while a
 * "Horse" delivers the passenger and schedules the end of the level. CallLevelComplete then
 * completes the level, or asks for a rating first.
 */
#include "taxi/DorpPassenger.h"

#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"
#include "taxi/FlyHousrCheckPoint.h"
#include "taxi/Pickup.h"

namespace quill {
QUILL_COMPONENT(DorpPassenger)

void DorpPassenger::Start() { GameManagerInstance = GameManager::instance; }

void DorpPassenger::OnTriggerEnter(Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (other.gameObject().CompareTag("Rider")) {
        if (gm && gm->pnlPickHorse) gm->pnlPickHorse->SetActive(true);
        return;
    }
    if (!other.gameObject().CompareTag("Horse")) return;
    // The point is switched off before the Invoke below, so the delayed call has to run on an
    // inactive object.
    gameObject().SetActive(false);
    if (passenger) passenger->SetActive(true);
    Pickup::ShowSeated(Pickup::Carrier(&other), passengerID, false, "DorpPassenger");
    if (pnlFade) pnlFade->SetActive(true);
    double delay = 2;
    if (gm)
        if (const auto* level = gm->CurrentLevel(); level && level->haveEndCutscene) {
            if (level->endCutSceneObject) level->endCutSceneObject->SetActive(true);
            delay = 5;
            // The closing cut scene is watched, not ridden: the stick and the buttons go until
            // the completion panel, so the horse stays by its passenger.
            FlyHousrCheckPoint::ControlsOff();
        }
    Invoke("CallLevelComplete", delay);
}

void DorpPassenger::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Rider")) return;
    if (GameManager* gm = GameManager::instance.get(); gm && gm->pnlPickHorse) gm->pnlPickHorse->SetActive(false);
}

void DorpPassenger::CallLevelComplete() {
    GameManager* gm = GameManagerInstance.get();
    // Falls back to the current controller when the one cached in Start is empty.
    if (!gm) gm = GameManager::instance.get();
    if (!gm) return;
    if (isFreeMode) {
        gm->LevelComplete();
        return;
    }
    nm = PlayerPrefs::GetInt(SavedProgress::LevelIndex);
    // Saved levels 2 and 4 open the rating panel instead; closeRateUs on the controller then
    // completes the level.
    if (nm == 2 || nm == 4)
        gm->RateUsPanel(true, 0);
    else
        gm->LevelComplete();
}

}  // namespace quill
