/*
 * Plays the game's clips through an SDL audio device. Open prepares the mixer and starts the
 * device, after which SDL calls Callback on its own thread to pull samples from mixer_. Play
 * resolves a name through Clip, which looks for a WAV file the first time it is asked for a name
 * the mixer does not have. With no device open, Play does nothing and the game runs on in silence.
 */
#include "app/player/AudioMixer.h"

#include <cstring>
#include <iostream>

namespace quill {

AudioMixer::AudioMixer(std::filesystem::path assetsDir) : dir_(std::move(assetsDir)) {}

AudioMixer::~AudioMixer() {
    // Closing the device ends the callbacks, which has to happen before mixer_ is destroyed
    // because they read from it.
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "no sound: " << SDL_GetError() << "\n";
        return false;
    }
    // Everything is rendered before the device runs: no frame of the game waits for a clip.
    mixer_.Prepare();
    SDL_AudioSpec want{}, have{};
    want.freq = SoundMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        std::cerr << "no sound: " << SDL_GetError() << "\n";
        return false;
    }
    // SDL opens a device paused; this call is what starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::vector<float> AudioMixer::LoadFile(const std::filesystem::path& file) const {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) {
        std::cerr << file.string() << ": " << SDL_GetError() << "\n";
        return {};
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, SoundMixer::kRate) < 0) {
        std::cerr << file.string() << ": " << SDL_GetError() << "\n";
        SDL_FreeWAV(data);
        return {};
    }
    // SDL_ConvertAudio works in place, so the buffer needs room for the largest intermediate
    // result, len_mult times the source length.
    std::vector<Uint8> buffer(std::size_t(length) * std::size_t(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    // len_cvt is only set by a conversion; a file that is already mono float at the mixer's rate
    // keeps its loaded length.
    const std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : length;
    std::vector<float> out(bytes / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return out;
}

const std::vector<float>* AudioMixer::Clip(const std::string& name) {
    if (const auto* made = mixer_.Clip(name)) return made;
    if (missing_.contains(name)) return nullptr;
    // A clip is a plain name: nothing outside the sound folder is reachable through it.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        missing_.insert(name);
        return nullptr;
    }
    // The clip "door" tries door.wav and then door, so a name that already ends in .wav is found
    // on the second try.
    for (const auto& file : {dir_ / "sounds" / (name + ".wav"), dir_ / "sounds" / name}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        mixer_.AddClip(name, LoadFile(file));
        if (const auto* loaded = mixer_.Clip(name)) return loaded;
        break;
    }
    missing_.insert(name);
    std::cerr << "no sound for the clip \"" << name << "\" (not made by the game, no file under "
              << (dir_ / "sounds").string() << ")\n";
    return nullptr;
}

void AudioMixer::Play(const std::string& clip, float volume, bool loop, std::uint64_t owner) {
    if (!device_ || !Clip(clip)) return;
    mixer_.Play(clip, volume, loop, owner);
}

void AudioMixer::StopLoops() { mixer_.StopLoops(); }

void AudioMixer::StopLoop(const std::string& clip, std::uint64_t owner) { mixer_.StopLoop(clip, owner); }

void AudioMixer::Callback(void* self, Uint8* stream, int length) {
    // A stereo frame is two floats, 8 bytes, so a request for 8192 bytes mixes 1024 frames.
    static_cast<AudioMixer*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), length / int(sizeof(float) * 2));
}

}  // namespace quill
