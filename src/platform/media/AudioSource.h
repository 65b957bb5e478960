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

    void Play();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    void Stop();
    bool isPlaying() const { return playing_; }
    void Start() override;
    static void Declare(TypeBuilder<AudioSource>& d);

    // The desktop player listens here; volumes include the global listener volume.
    static inline std::function<void(const std::string& clip, float volume, bool loop)> output;
    // A source stopping its looping clip.
    static inline std::function<void(const std::string& clip)> stopOutput;

private:
    void Emit(const std::string& what, float atVolume, bool looping);
    bool playing_ = false;
};

}  // namespace quill
