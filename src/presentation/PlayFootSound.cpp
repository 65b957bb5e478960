#include "presentation/PlayFootSound.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(PlayFootSound)

void PlayFootSound::Awake() {
    // A later duplicate destroys its whole object, not just this component, and returns before it
    // can replace the first.
    if (instance && instance.get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    instance = this;
}

void PlayFootSound::Start() { audioSource = GetComponent<AudioSource>(); }

void PlayFootSound::PlaySound2d(std::string clip) {
    if (!audioSource) {
        Debug::Log(fmt::format("PlayFootSound: {} has no AudioSource to play '{}'", PathOf(&gameObject()), clip));
        return;
    }
    // One-shots, so that quick footsteps overlap instead of cutting each other off.
    audioSource->PlayOneShot(clip, 0.5f);
}

}  // namespace quill
