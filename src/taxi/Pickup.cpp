/*
 * Turns a contact tagged Horse into a seated passenger. The contact goes straight to PickUp or,
 * with FreeMode set, waits in temp until YesNow passes it on. PickUp finishes at once or, for a
 * cut scene, schedules PickUpcutScene, which reads the collider back from otherHolder. Both
 * endings hide the point and its passenger, set IsPicked and show the seated figure through
 * ShowSeated.
 */
#include "taxi/Pickup.h"

#include <fmt/format.h>

#include "platform/kits/minimap/MapMarker.h"
#include "platform/services/Debug.h"
#include "taxi/FlyHousrCheckPoint.h"
#include "taxi/FreeModeLevelNumber.h"
#include "taxi/GameManager.h"
#include "taxi/LevelConfirmation.h"
#include "taxi/PassengerDetails.h"
#include "taxi/arrow.h"

namespace quill {
QUILL_COMPONENT(Pickup)

void Pickup::Awake() {
    if (!instance) instance = this;
}

PassengerDetails* Pickup::Carrier(const Collider* horseCollider) {
    GameManager* gm = GameManager::instance.get();
    // A cart level returns here even when Cart is unset or has no seat list: the result is then
    // null, with no fallback to the horse.
    if (gm)
        if (const auto* level = gm->CurrentLevel(); level && level->isCart)
            return gm->Cart ? gm->Cart->GetComponent<PassengerDetails>() : nullptr;
    if (!horseCollider) return nullptr;
    return horseCollider->gameObject().root().GetComponent<PassengerDetails>();
}

void Pickup::ShowSeated(PassengerDetails* seats, int id, bool shown, const char* who) {
    if (!seats) return;
    // With three seats, ids 0 to 2 pass, while 3 and -1 are logged and skipped. The sign test also
    // keeps -1 from becoming a huge index in the size_t cast below.
    if (id < 0 || id >= int(seats->passengers.size())) {
        Debug::Log(fmt::format("{}: the seat list has no passenger {}", who, id));
        return;
    }
    if (GameObject* figure = seats->passengers[std::size_t(id)].get()) figure->SetActive(shown);
}

void Pickup::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Horse")) return;
    if (FreeMode) {
        if (auto* number = GetComponent<FreeModeLevelNumber>())
            if (LevelConfirmation* dialog = LevelConfirmation::Level_ins.get()) dialog->indLevel = number->levelNumber;
        // The answer arrives in a later call, so the collider is kept for YesNow; a new contact
        // overwrites it.
        temp = &other;
        if (ConfirmationPanel) ConfirmationPanel->SetActive(true);
        return;
    }
    PickUp(&other);
}

void Pickup::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Rider")) return;
    if (GameManager* gm = GameManager::instance.get(); gm && gm->pnlPickHorse) gm->pnlPickHorse->SetActive(false);
}

void Pickup::YesNow() {
    confirmationDone = true;
    if (ConfirmationPanel) ConfirmationPanel->SetActive(false);
    if (auto* checkpoint = GetComponent<FlyHousrCheckPoint>()) checkpoint->YesPlay();
    PickUp(temp.get());
}

void Pickup::NoAns() {
    if (ConfirmationPanel) ConfirmationPanel->SetActive(false);
}

void Pickup::PickUp(Collider* horseCollider) {
    otherHolder = horseCollider;
    if (isCutScene) {
        Invoke("PickUpcutScene", 2);
        // Until PickUpcutScene runs, the point stays shown and IsPicked stays false. This path
        // also skips the errand switch and the arrow's ChangeTarget.
        return;
    }
    GameManager* gm = GameManager::instance.get();
    // This asks the controller's isFreeMode, a separate flag from this point's own FreeMode, which
    // decides about the dialog and the greeting.
    if (gm && gm->isFreeMode) {
        // Every level's objects go off first, so that of these only the chosen errand's are on
        // afterwards.
        for (const auto& record : gm->Level)
            if (record.levelObjects) record.levelObjects->SetActive(false);
        for (std::size_t i = 0; i < gm->Level.size(); ++i) {
            // The marker list is meant to be as long as the level list; a short one stops here.
            if (i >= gm->freeModePickupPoints.size()) {
                // With five levels and three markers, entries 0 to 2 are zeroed and index 3 logs
                // once and ends the loop.
                Debug::Log(fmt::format("Pickup: freeModePickupPoints has no entry {}", i));
                break;
            }
            if (MapMarker* marker = gm->freeModePickupPoints[i].get()) marker->size = marker->offScreenSize = 0;
        }
        if (auto* number = GetComponent<FreeModeLevelNumber>()) {
            const int n = number->levelNumber;
            if (n >= 0 && n < int(gm->Level.size())) {
                if (const ObjectRef& errand = gm->Level[std::size_t(n)].levelObjects) errand->SetActive(true);
            } else {
                Debug::Log(fmt::format("Pickup: errand {} names no level", n));
            }
        }
        gm->Delay_ShowInstructionsFreeMode();
    } else if (arrow* a = arrow::instance.get()) {
        a->ChangeTarget();
    }
    // The pick-up hides itself before its checkpoint's own contact comes to play the greeting
    // (in the free ride that contact already played it, when the errand was offered).
    if (auto* checkpoint = GetComponent<FlyHousrCheckPoint>(); checkpoint && !FreeMode)
        if (AudioSource* greeting = checkpoint->CPPickSound.get()) greeting->Play();
    gameObject().SetActive(false);
    if (auto* marker = GetComponent<MapMarker>()) marker->size = marker->offScreenSize = 0;
    if (passenger) passenger->SetActive(false);
    IsPicked = true;
    // A null collider still counts as a pick-up: outside cart levels Carrier then returns null and
    // ShowSeated does nothing.
    ShowSeated(Carrier(horseCollider), passengerID, true, "Pickup");
}

void Pickup::PickUpcutScene() {
    gameObject().SetActive(false);
    if (passenger) passenger->SetActive(false);
    IsPicked = true;
    // A cut-scene pick-up always seats on the horse that rode in.
    if (Collider* horse = otherHolder.get())
        ShowSeated(horse->gameObject().root().GetComponent<PassengerDetails>(), passengerID, true, "Pickup");
    if (btnFly_2) btnFly_2->SetActive(true);
}

}  // namespace quill
