/*
 * Picks the saved horse and its attack point in Awake, then drives strikes as timed sequences on
 * that horse. A strike plays its animation, holds the horse's locomotion off, releases a damage
 * copy and gives the locomotion back. Control switches from other tasks can arrive in the middle
 * of a strike, so they are counted, and a strike restores the locomotion only if that count has
 * not moved. Overlapping strikes share one hold, which ends with the last of them.
 */
#include "care/Horse_Attack.h"

#include <fmt/format.h>

#include "care/HorseKitLinks.h"
#include "platform/core/Engine.h"
#include "platform/kits/action/DamageCarrier.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(Horse_Attack)

void Horse_Attack::Declare(TypeBuilder<Horse_Attack>& d) {
    d.Static("ins", &Horse_Attack::ins, StaticAccess::ReadOnly)
        .Field("melee", &Horse_Attack::melee)
        .Field("AttkPt", &Horse_Attack::AttkPt)
        .Field("AttackPoints", &Horse_Attack::AttackPoints)
        .Field("attkAudio", &Horse_Attack::attkAudio)
        .Field("ActiveHorse", &Horse_Attack::ActiveHorse)
        .Field("Horses", &Horse_Attack::Horses)
        .Field("HorseAnim", &Horse_Attack::HorseAnim)
        .Field("RiderPlayer", &Horse_Attack::RiderPlayer)
        .Method("AttackFunc", &Horse_Attack::AttackFunc)
        .Method("horsecontrolsdeactive", &Horse_Attack::horsecontrolsdeactive)
        .Method("horsecontrolsactive", &Horse_Attack::horsecontrolsactive)
        .Method("MeleeStarts", &Horse_Attack::MeleeStarts);
}

void Horse_Attack::Awake() {
    if (!ins) ins = this;
    // The same saved index picks from both lists, so Horses and AttackPoints must be in the same
    // order. An index outside a list is logged and leaves that field as it was.
    const int h = PlayerPrefs::GetInt(SavedProgress::HorseIndex, 0);
    if (h >= 0 && h < int(Horses.size()))
        ActiveHorse = Horses[h];
    else
        Debug::Log(fmt::format("Horse_Attack: Horses has no entry {}", h));
    if (h >= 0 && h < int(AttackPoints.size()))
        AttkPt = AttackPoints[h];
    else
        Debug::Log(fmt::format("Horse_Attack: AttackPoints has no entry {}", h));
}

void Horse_Attack::Start() {
    // Relies on Awake having chosen ActiveHorse.
    if (GameObject* horse = ActiveHorse.get()) HorseAnim = horse->GetComponent<Animator>();
    SetLocomotion(true);
}

void Horse_Attack::SetLocomotion(bool on) {
    if (Animator* animator = HorseAnim.get()) animator->SetBool("Locomotion", on);
}

void Horse_Attack::AttackFunc() { StartSequence(AttackStarts()); }

// The damage copy appears at 2 s, when the hold also ends; the animator's Locomotion flag returns
// 2.5 s later, at 4.5 s.
Sequence Horse_Attack::AttackStarts() {
    if (GameObject* horse = ActiveHorse.get())
        if (auto* animator = horse->GetComponent<Animator>()) animator->Play("H_Attack_Front_Legs");
    if (AudioSource* sound = attkAudio.get()) sound->Play();
    SetLocomotion(false);
    HoldStill(true);
    co_await Wait{2.0};
    MeleeStarts();
    HoldStill(false);
    co_await Wait{2.5};
    SetLocomotion(true);
}

void Horse_Attack::HoldStill(bool hold) {
    GameObject* horse = ActiveHorse.get();
    auto* locomotion = horse ? horse->GetComponent<HorseLocomotion>() : nullptr;
    if (hold) {
        // A horse in the air lands first: it is not stopped mid-jump.
        if (strikesHolding_++ > 0 || !locomotion || !locomotion->enabled() || !locomotion->grounded) return;
        locomotion->SetEnabled(false);
        heldLocomotion_ = true;
        // Remembers the switch count at the hold. If it was 3 and a task switches the controls, it
        // becomes 4 and the release leaves the locomotion alone.
        switchesWhenHeld_ = controlsSwitches_;
        return;
    }
    if (strikesHolding_ > 0) --strikesHolding_;
    // With strikes begun at 0 s and 1 s, the release at 2 s leaves one still holding; the one at 3
    // s gives the horse back.
    if (strikesHolding_ > 0 || !heldLocomotion_) return;
    heldLocomotion_ = false;
    // A task that switched the controls meanwhile (drinking, the level's end) decides.
    if (locomotion && controlsSwitches_ == switchesWhenHeld_) locomotion->SetEnabled(true);
}

void Horse_Attack::MeleeStarts() {
    GameObject* templ = melee.get();
    GameObject* point = AttkPt.get();
    if (!templ || !point) {
        Debug::Log("Horse_Attack: no melee template or attack point to strike from");
        return;
    }
    GameObject& copy = Engine::Get().Instantiate(*templ, point->transform().position(), point->transform().rotation());
    copy.SetActive(true);
    if (auto* carrier = copy.GetComponent<DamageCarrier>()) carrier->Setup(0, 0, "Player", ObjectRef(&gameObject()));
}

void Horse_Attack::horsecontrolsdeactive() {
    // Counted even when the controls are already off, so that a strike under way sees the task's
    // decision.
    ++controlsSwitches_;
    HorseKitLinks::SetControls(ActiveHorse.get(), false);
    HorseKitLinks::SetControls(RiderPlayer.get(), false);
}

void Horse_Attack::horsecontrolsactive() {
    ++controlsSwitches_;
    HorseKitLinks::SetControls(ActiveHorse.get(), true);
    HorseKitLinks::SetControls(RiderPlayer.get(), false);
}

}  // namespace quill

namespace quill {

void Horse_Attack::ControlsOff() {
    if (Horse_Attack* attack = ins.get())
        attack->horsecontrolsdeactive();
    else
        Debug::Log("Horse_Attack: no live attack controller to switch the controls off");
}

}  // namespace quill
