/*
 * Loads WAV clips on demand, converts them to the device's sample format and sums the sounding
 * ones into its output buffer. Until Open has succeeded, Play does nothing. Play resolves the name
 * through Clip on the caller's thread and queues a voice, while SDL's audio thread runs Callback
 * and Mix. The mutex guards the voice list that both sides change; a clip's samples are complete
 * before a voice points to them.
 */
#include "app/player/AudioMixer.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace quill {

AudioMixer::AudioMixer(std::filesystem::path assetsDir) : dir_(std::move(assetsDir)) {}

AudioMixer::~AudioMixer() {
    // Closing the device ends the callback, so it must come before the voices and clips it reads
    // are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "no sound: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    // With no allowed changes (the last 0) SDL converts to the hardware itself, so Mix can rely on
    // stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    if (!device_) {
        std::cerr << "no sound: " << SDL_GetError() << "\n";
        return false;
    }
    // SDL opens a device paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

const std::vector<float>* AudioMixer::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.empty() ? nullptr : &it->second;
    // The empty entry goes in before the checks, so a name that fails returns null at once next
    // time, with no new search or message. Map nodes do not move, so voices may keep pointers to
    // these vectors while other clips are added.
    std::vector<float>& out = clips_[name];
    if (name.find("..") != std::string::npos || std::filesystem::path(name).is_absolute()) return nullptr;
    std::filesystem::path file;
    for (const auto& c : {dir_ / "sounds" / (name + ".wav"), dir_ / "sounds" / name, dir_ / (name + ".wav")}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            file = c;
            break;
        }
    }
    if (file.empty()) {
        std::cerr << "no sound file for the clip \"" << name << "\" under " << (dir_ / "sounds").string() << "\n";
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) {
        std::cerr << file.string() << ": " << SDL_GetError() << "\n";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec_.freq) < 0) {
        std::cerr << file.string() << ": " << SDL_GetError() << "\n";
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size: mono turned
    // into stereo, say, needs twice the source's bytes.
    std::vector<Uint8> buffer(std::size_t(length) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    const std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : length;
    out.resize(bytes / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return out.empty() ? nullptr : &out;
}

void AudioMixer::Play(const std::string& clip, float volume, bool loop) {
    if (!device_) return;
    const std::vector<float>* samples = Clip(clip);
    if (!samples) return;
    std::lock_guard lock(mutex_);
    // A loop that already sounds keeps its position and volume instead of being doubled.
    if (loop)
        for (const Voice& v : voices_)
            if (v.loop && v.clip == clip) return;
    // A burst of one-shots (a coin shower) is capped so the mix does not clip into noise.
    if (voices_.size() >= 16) voices_.erase(voices_.begin());
    voices_.push_back({samples, 0, std::clamp(volume, 0.0f, 1.0f), loop, clip});
}

void AudioMixer::StopLoops() {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.loop; });
}

void AudioMixer::StopLoop(const std::string& clip) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.loop && v.clip == clip; });
}

void AudioMixer::Callback(void* self, Uint8* stream, int length) {
    // The length is in bytes: 8192 bytes are 1024 frames of two 4-byte floats.
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), length / int(sizeof(float) * 2));
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        for (int i = 0; i < frames * 2; ++i) {
            // The position counts floats, not frames. Clip gives out no empty vector, so after
            // wrapping to 0 there is a sample to read.
            if (v.at >= s.size()) {
                if (!v.loop) break;
                v.at = 0;
            }
            out[i] += s[v.at++] * v.volume;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });
    // Voices add up, so two at 0.8 make 1.6, which is cut to 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace quill
