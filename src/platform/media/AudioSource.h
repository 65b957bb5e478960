#pragma once
// Sound: clips are asset names; headless, every play is recorded in the trace, and the
// desktop player makes it heard.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace quill {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Plays the clip from its start; an inactive or disabled source stays silent.
    void Play();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    void Stop();
    // Since Play: a looping clip until stopped, any other until its sound file's length has
    // passed (until stopped when the length is unknown). One-shots do not count.
    bool isPlaying() const;
    void Start() override;
    // Switching the source off or hiding its object stops its clip.
    void OnDisable() override;
    static void Declare(TypeBuilder<AudioSource>& d);

    // Sounds that an engine-side hook plays for an object without a source of its own (a
    // button's click, hooves, the wallet's chime); recorded in the trace like a source's.
    // `from` may be null for a sound of no object.
    static void PlayOn(const GameObject* from, const std::string& clip, float volume = 1);
    // A loop held for `from` until StopOn: starting it again while it plays changes nothing.
    static void LoopOn(const GameObject& from, const std::string& clip, float volume = 1);
    static void StopOn(const GameObject& from, const std::string& clip);

    // The player's mixer listens here. Volumes are the source's own: the mixer applies the
    // listener volume as it mixes, so switching sound off silences loops already playing.
    // `owner` tells apart the loops of different sources playing the same clip.
    static inline std::function<void(const std::string& clip, float volume, bool loop, std::uint64_t owner)> output;
    // A source stopping its looping clip.
    static inline std::function<void(const std::string& clip, std::uint64_t owner)> stopOutput;

private:
    static void Emit(const GameObject* from, const std::string& what, float atVolume, bool looping, std::uint64_t owner,
                     bool heard);
    std::uint64_t OwnerKey() const;
    bool playing_ = false;
    bool looping_ = false;
    std::string playingClip_;
    double startedAt_ = 0;  // unscaled time of the last Play
    double length_ = -1;    // of the clip playing; negative when unknown
};

}  // namespace quill
