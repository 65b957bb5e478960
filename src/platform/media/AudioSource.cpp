/*
 * Sends sounds to the trace and to the player's mixer. Every way of playing ends in Emit, which
 * records the sound and then calls the output hook if one is set. A source remembers the clip,
 * start time and length of its last Play, and isPlaying answers from these without asking the
 * mixer.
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

namespace {
// The address serves as the key, so it is unique only among objects alive at the same time. Sounds
// without an owner pass 0.
std::uint64_t KeyOf(const void* p) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(p)); }
}  // namespace

std::uint64_t AudioSource::OwnerKey() const { return KeyOf(this); }

void AudioSource::Emit(const GameObject* from, const std::string& what, float atVolume, bool looping,
                       std::uint64_t owner, bool heard) {
    Engine* engine = Engine::TryGet();
    if (what.empty() || !engine) return;
    engine->platform().Trace("audio",
                             {{"object", from ? PathOf(from) : std::string()}, {"clip", what}, {"volume", atVolume}});
    // A muted source is still traced; only the hook is left out.
    if (output && heard) output(what, atVolume, looping, owner);
}

void AudioSource::PlayOn(const GameObject* from, const std::string& clip, float volume) {
    Emit(from, clip, volume, false, 0, true);
}

void AudioSource::LoopOn(const GameObject& from, const std::string& clip, float volume) {
    Emit(&from, clip, volume, true, KeyOf(&from), true);
}

void AudioSource::StopOn(const GameObject& from, const std::string& clip) {
    // Must get the same object and clip as LoopOn, since the two together name the loop.
    if (stopOutput) stopOutput(clip, KeyOf(&from));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || clip.empty()) return;
    if (playing_ && looping_ && stopOutput)
        stopOutput(playingClip_, OwnerKey());  // a loop restarts rather than doubles
    playing_ = true;
    playingClip_ = clip;
    looping_ = loop;
    // Unscaled time, so slowing or pausing the game clock does not stretch the clip.
    startedAt_ = Engine::Get().unscaledTime();
    length_ = loop ? -1 : SoundLibrary::Length(clip);
    Emit(&gameObject(), clip, volume, loop, OwnerKey(), !mute);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // A negative length means unknown, so the clip counts as playing until Stop.
    if (looping_ || length_ < 0) return true;
    const Engine* engine = Engine::TryGet();
    return engine && engine->unscaledTime() - startedAt_ < length_;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (isActiveAndEnabled()) Emit(&gameObject(), oneShotClip, volume * volumeScale, false, 0, !mute);
}

void AudioSource::Stop() {
    // Names the clip that Play started, as the public clip field may have changed since.
    if (playing_ && looping_ && stopOutput) stopOutput(playingClip_, OwnerKey());
    playing_ = false;
}

}  // namespace quill
