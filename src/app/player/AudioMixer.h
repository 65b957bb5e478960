#pragma once
// Sound through SDL's audio device: WAV clips from assets/sounds by name, mixed in the
// device's callback. Looping clips play until their source stops them or the scene changes.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>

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
    void Play(const std::string& clip, float volume, bool loop);
    void StopLoops();
    void StopLoop(const std::string& clip);
    // Clips by name; null when no file has that name (reported once).
    const std::vector<float>* Clip(const std::string& name);

private:
    struct Voice {
        const std::vector<float>* samples;
        std::size_t at = 0;
        float volume = 1;
        bool loop = false;
        std::string clip;
    };
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);

    std::filesystem::path dir_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::mutex mutex_;
    std::map<std::string, std::vector<float>> clips_;  // interleaved stereo at the device rate
    std::vector<Voice> voices_;
};

}  // namespace quill
