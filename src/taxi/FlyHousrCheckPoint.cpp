/*
 * Moves a course on when the horse enters a checkpoint: this point goes and the next one appears,
 * behind a fade if one is set. Contact and YesPlay share Advance for that step. The control switch
 * works through the GameManager instance and does nothing while there is none.
 */
#include "taxi/FlyHousrCheckPoint.h"

#include "platform/kits/horse/MobileJoystick.h"
#include "platform/physics/Collider.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"
#include "taxi/GameManager.h"
#include "taxi/Pickup.h"
#include "taxi/TurnOnMobCanvas.h"

namespace quill {
QUILL_COMPONENT(FlyHousrCheckPoint)

namespace {
void SetControls(bool on) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (GameObject* stick = gm->joyStick.get()) {
        if (auto* joystick = stick->GetComponent<MobileJoystick>()) {
            if (on)
                joystick->pressed = true;
            else
                joystick->Release();
        }
        // The knob is found by position, so it has to stay the stick's first child.
        if (GameObject* knob = stick->GetChild(0)) knob->SetActive(on);
    }
    if (gm->controlCanves) gm->controlCanves->SetActive(on);
}
}  // namespace

void FlyHousrCheckPoint::ControlsOff() { SetControls(false); }
void FlyHousrCheckPoint::ControlsOn() { SetControls(true); }

void FlyHousrCheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Horse")) return;
    if (auto* s = CPPickSound.get()) s->Play();
    if (firstCheckPt) firstCheckPt->SetActive(true);
    // On a free-mode pick-up, contact gives only the sound and firstCheckPt; the advance is left
    // to YesPlay.
    if (auto* pickup = GetComponent<Pickup>(); pickup && pickup->FreeMode) return;
    Advance();
    if (PlayerPrefs::GetInt(SavedProgress::LevelIndex) == 6)
        if (TurnOnMobCanvas* t = TurnOnMobCanvas::tpins.get()) t->TurnOnCanvas();
}

void FlyHousrCheckPoint::Advance() {
    if (pnlFade) {
        pnlFade->SetActive(true);
        ControlsOff();
    }
    // A cut-scene pick-up keeps its waiting figure in view until the cut scene seats it, 2 s
    // after contact, and hides itself then: only its trigger goes now, so contact is made once.
    if (auto* pickup = GetComponent<Pickup>(); pickup && pickup->isCutScene && !pickup->IsPicked) {
        if (auto* trigger = GetComponent<Collider>()) trigger->SetEnabled(false);
    } else {
        gameObject().SetActive(false);
    }
    if (nextCheckPoint) nextCheckPoint->SetActive(true);
}

void FlyHousrCheckPoint::YesPlay() {
    Advance();
    // Has to follow Advance, which takes the controls away whenever a fade panel is set.
    ControlsOn();
}

}  // namespace quill
