/*
 * Silences the music at start, then answers the tagged umbrella entering the trigger by enabling
 * its animator and playing the smash twice, the second time from a delayed sequence.
 */
#include "care/UmbrellaFall.h"

#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"

namespace quill {

QUILL_COMPONENT(UmbrellaFall)

void UmbrellaFall::Declare(TypeBuilder<UmbrellaFall>& d) {
    d.Field("Smashsound", &UmbrellaFall::Smashsound).Field("bgsound", &UmbrellaFall::bgsound);
}

void UmbrellaFall::Start() {
    // Disables only the AudioSource, leaving the music object active.
    if (GameObject* music = bgsound.get())
        if (auto* source = music->GetComponent<AudioSource>()) source->SetEnabled(false);
}

void UmbrellaFall::OnTriggerEnter(Collider& other) {
    GameObject& umbrella = other.gameObject();
    if (!umbrella.CompareTag("Umbrelladown")) return;
    if (auto* animator = umbrella.GetComponent<Animator>()) animator->SetEnabled(true);
    if (AudioSource* smash = Smashsound.get()) smash->Play();
    StartSequence(delaytoSound());
}

Sequence UmbrellaFall::delaytoSound() {
    co_await Wait{2.5};
    // The reference is resolved again after the wait, since the source may have been destroyed
    // meanwhile.
    if (AudioSource* smash = Smashsound.get()) smash->Play();
}

}  // namespace quill
