#pragma once
// Sound: clips are asset names; headless, every play is recorded in the trace, and the
// desktop player makes it heard.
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

    // The desktop player listens here; volumes include the global listener volume.
    static inline std::function<void(const std::string& clip, float volume, bool loop)> output;
    // A source stopping its looping clip.
    static inline std::function<void(const std::string& clip)> stopOutput;

private:
    void Emit(const std::string& what, float atVolume, bool looping);
    bool playing_ = false;
    bool looping_ = false;
    std::string playingClip_;
    double startedAt_ = 0;  // unscaled time of the last Play
    double length_ = -1;    // of the clip playing; negative when unknown
};

}  // namespace quill
