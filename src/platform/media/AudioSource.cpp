#include "platform/media/AudioSource.h"

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"

namespace quill {

QUILL_COMPONENT(AudioSource)

void AudioSource::Declare(TypeBuilder<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Emit(const std::string& what, float atVolume, bool looping) {
    if (!isActiveAndEnabled() || what.empty()) return;
    auto& engine = Engine::Get();
    engine.platform().Trace("audio", {{"object", PathOf(&gameObject())}, {"clip", what}, {"volume", atVolume}});
    if (output && !mute) output(what, float(atVolume * engine.listenerVolume), looping);
}

void AudioSource::Play() {
    playing_ = true;
    Emit(clip, volume, loop);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    Emit(oneShotClip, volume * volumeScale, false);
}

void AudioSource::Stop() {
    if (playing_ && loop && stopOutput) stopOutput(clip);
    playing_ = false;
}

}  // namespace quill
