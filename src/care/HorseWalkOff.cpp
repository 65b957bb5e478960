/*
 * Finds the horse once at start, switches the controls off, then moves its transform directly on
 * each update. Without a horse the component stays idle.
 */
#include "care/HorseWalkOff.h"

#include "care/Horse_Attack.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(HorseWalkOff)

void HorseWalkOff::Declare(TypeBuilder<HorseWalkOff>& d) { d.Field("speed", &HorseWalkOff::speed); }

void HorseWalkOff::Start() {
    horse_ = Engine::Get().FindWithTag("Player");
    if (!horse_) {
        Debug::Log("HorseWalkOff: no object tagged Player to walk off");
        return;
    }
    // The locomotion would hold the horse still and idle without a push on the stick.
    Horse_Attack::ControlsOff();
}

void HorseWalkOff::Update() {
    GameObject* horse = horse_.get();
    // Checked every frame, so the walk pauses while the horse is hidden and ends if the reference
    // no longer resolves.
    if (!horse || !horse->activeInHierarchy()) return;
    Transform& t = horse->transform();
    // Scaling by frame time keeps the pace even: at speed 2 a 0.02 s frame moves the horse 0.04
    // units.
    t.SetPosition(t.position() + t.forward() * (speed * Time::deltaTime()));
    if (auto* animator = horse->GetComponent<Animator>()) animator->PlayIfNotPlaying("H_Walk");
}

}  // namespace quill
