/*
 * Sends named clips to the static output callback and records each one in the platform trace. Play
 * and PlayOneShot both go through Emit, but only Play keeps the state that isPlaying and Stop work
 * with. Whether a clip has ended is worked out from the unscaled clock, not asked of the output.
 */
#include "platform/media/AudioSource.h"

#include "platform/core/Engine.h"
#include "platform/media/SoundLibrary.h"
#include "platform/services/Platform.h"

namespace quill {

QUILL_COMPONENT(AudioSource)

void AudioSource::Declare(TypeBuilder<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip)
        .NamesClip()
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .ReadOnly("isPlaying", &AudioSource::isPlaying)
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
    // A muted source is still traced, and the traced volume leaves out the listener volume.
    if (output && !mute) output(what, float(atVolume * engine.listenerVolume), looping);
}

void AudioSource::Play() {
    // Tested before Emit does so again, or a silent source would count as playing.
    if (!isActiveAndEnabled() || clip.empty()) return;
    if (playing_ && looping_ && stopOutput) stopOutput(playingClip_);  // a loop restarts rather than doubles
    playing_ = true;
    playingClip_ = clip;
    looping_ = loop;
    startedAt_ = Engine::Get().unscaledTime();
    length_ = loop ? -1 : SoundLibrary::Length(clip);
    Emit(clip, volume, loop);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (looping_ || length_ < 0) return true;
    const Engine* engine = Engine::TryGet();
    return engine && engine->unscaledTime() - startedAt_ < length_;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    Emit(oneShotClip, volume * volumeScale, false);
}

void AudioSource::Stop() {
    // Uses the name kept by Play, since clip may have changed meanwhile. Only loops are stopped at
    // the output.
    if (playing_ && looping_ && stopOutput) stopOutput(playingClip_);
    playing_ = false;
}

}  // namespace quill
