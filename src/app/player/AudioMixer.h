#pragma once
// Sound through SDL's audio device: the device's callback pulls from the engine's SoundMixer.
// Clips are the ones our code makes, rendered when the device opens; a name the bank does not
// make is looked for as a WAV file under assets/sounds. Looping clips play until their source
// stops them or the scene changes.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/media/SoundMixer.h"

namespace quill {

class AudioMixer {
public:
    explicit AudioMixer(std::filesystem::path assetsDir);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False when there is no audio device (the game then plays silently).
    bool Open();
    bool open() const { return device_ != 0; }
    void Play(const std::string& clip, float volume, bool loop, std::uint64_t owner = 0);
    void StopLoops();
    void StopLoop(const std::string& clip, std::uint64_t owner = 0);
    // The listener volume and the music and effects volumes, read each frame.
    void SetVolumes(float master, float music, float effects) { mixer_.SetVolumes(master, music, effects); }
    std::size_t loopCount() { return mixer_.loopCount(); }
    // Clips by name as mono samples at the mixer's rate; null when there is none (reported once).
    const std::vector<float>* Clip(const std::string& name);

private:
    static void Callback(void* self, Uint8* stream, int length);
    std::vector<float> LoadFile(const std::filesystem::path& file) const;

    std::filesystem::path dir_;
    SDL_AudioDeviceID device_ = 0;
    SoundMixer mixer_;
    std::set<std::string> missing_;
};

}  // namespace quill
