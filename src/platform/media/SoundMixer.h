#pragma once
// Mixes the sounds that play into stereo: each voice through the volume of its bus (music or
// effects), the buses through the master volume (the listener's: 0 silences everything), and
// the sum through a limiter, so every source at once never clips. It holds no device: the
// player's audio callback (on the desktop and in the browser) pulls samples from Mix, and the
// tests read them directly. Play and Stop come from the game thread, Mix from the device's.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/SoundBank.h"

namespace quill {

class SoundMixer {
public:
    static constexpr int kRate = SoundBank::kRate;
    // The loudest sample the limiter lets through (-1 dB).
    static constexpr float kCeiling = 0.89f;
    // The music at full volume stays this far under the effects.
    static constexpr float kMusicLevel = 0.22f;
    static constexpr std::size_t kMaxVoices = 24;

    // The clip's mono samples at kRate: the bank's clip, rendered the first time it is asked
    // for, or one given to AddClip; null when there is neither.
    const std::vector<float>* Clip(const std::string& name);
    void AddClip(const std::string& name, std::vector<float> mono);
    // Renders every clip of the bank now, so that no game frame waits for one.
    void Prepare();

    // Starts a clip; false when there is no such clip. `owner` tells loops apart: a loop that
    // already plays for the same owner and clip goes on instead of doubling.
    bool Play(const std::string& clip, float volume, bool loop, std::uint64_t owner = 0);
    void StopLoop(const std::string& clip, std::uint64_t owner);
    void StopLoops();
    // `master` is the listener volume; `music` and `effects` the player's two volume settings.
    // Changes glide over one mixed block, so switching sound off does not click.
    void SetVolumes(float master, float music, float effects);

    // Fills `frames` interleaved stereo frames.
    void Mix(float* stereo, int frames);
    std::size_t voiceCount();
    std::size_t loopCount();

private:
    struct Voice {
        const std::vector<float>* samples;
        std::size_t at = 0;
        float volume = 1;
        bool loop = false;
        SoundBus bus = SoundBus::Effects;
        std::uint64_t owner = 0;
        std::string clip;
    };
    std::map<std::string, std::vector<float>> clips_;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> bus_[2];  // one block of each bus, mono
    float master_ = 1, music_ = 1, effects_ = 1;
    float mixedMaster_ = 1, mixedMusic_ = 1, mixedEffects_ = 1;  // as the last block ended
    float limiterGain_ = 1;
};

}  // namespace quill
