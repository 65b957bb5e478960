/*
 * Keeps a list of playing voices and sums them, block by block, into one mono signal written to
 * both stereo channels. Play, the stop calls and SetVolumes change the voices and target volumes
 * under the same mutex that Mix holds for a whole block. Voices point into the clip map, which
 * keeps its entries in place as clips are added and from which none is removed. Volume glides and
 * the limiter's gain carry over from one block to the next.
 */
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace quill {
namespace {
// The limiter lets go over about a fifth of a second once a peak has passed.
const float kRelease = float(1 - std::exp(-1.0 / (0.2 * SoundMixer::kRate)));
}  // namespace

const std::vector<float>* SoundMixer::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
    std::vector<float> made = SoundBank::Render(name);
    if (made.empty()) return nullptr;
    return &clips_.emplace(name, std::move(made)).first->second;
}

void SoundMixer::AddClip(const std::string& name, std::vector<float> mono) {
    // A clip a voice may be reading is never replaced.
    if (!mono.empty()) clips_.emplace(name, std::move(mono));
}

void SoundMixer::Prepare() {
    for (const SoundClipInfo& c : SoundBank::Clips()) Clip(c.name);
}

bool SoundMixer::Play(const std::string& clip, float volume, bool loop, std::uint64_t owner) {
    // Looked up before the lock is taken, so Mix does not wait while a clip renders.
    const std::vector<float>* samples = Clip(clip);
    if (!samples) return false;
    const SoundClipInfo* info = SoundBank::Find(clip);
    const SoundBus bus = info ? info->bus : SoundBus::Effects;
    std::lock_guard lock(mutex_);
    // The loop already playing keeps its position and its volume; the new volume is not applied.
    if (loop)
        for (const Voice& v : voices_)
            if (v.loop && v.owner == owner && v.clip == clip) return true;
    if (voices_.size() >= kMaxVoices) {
        // A burst of one-shots (a coin shower, four horses' hooves) gives up its oldest; the
        // loops (music, wind) stay.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        // With all voices taken by loops nothing starts, yet the result is true: false is kept for
        // a name without a clip.
        if (oldest == voices_.end()) return true;
        voices_.erase(oldest);
    }
    voices_.push_back({samples, 0, std::clamp(volume, 0.0f, 1.0f), loop, bus, owner, clip});
    return true;
}

void SoundMixer::StopLoop(const std::string& clip, std::uint64_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.loop && v.owner == owner && v.clip == clip; });
}

void SoundMixer::StopLoops() {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [](const Voice& v) { return v.loop; });
}

void SoundMixer::SetVolumes(float master, float music, float effects) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(master, 0.0f, 1.0f);
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

std::size_t SoundMixer::voiceCount() {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::size_t SoundMixer::loopCount() {
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.loop; }));
}

void SoundMixer::Mix(float* stereo, int frames) {
    // Also keeps the division by the frame count below from meeting zero.
    if (frames <= 0) return;
    const auto n = std::size_t(frames);
    std::lock_guard lock(mutex_);
    for (auto& b : bus_) b.assign(n, 0.0f);
    for (Voice& v : voices_) {
        float* out = bus_[v.bus == SoundBus::Music ? 1 : 0].data();
        const std::vector<float>& s = *v.samples;
        for (std::size_t i = 0; i < n; ++i) {
            // Wrapping is checked before the read, so a loop that ended exactly with the last
            // block starts again here. Clips are never empty, so sample 0 exists.
            if (v.at >= s.size()) {
                if (!v.loop) break;
                v.at = 0;
            }
            out[i] += s[v.at++] * v.volume;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });

    // Each bus gain runs in a line from where the last block ended to the current setting. Going
    // from 1 to 0 over 4 frames gives 1, 0.75, 0.5, 0.25, and the next block starts at 0.
    const float effectsFrom = mixedMaster_ * mixedEffects_, musicFrom = mixedMaster_ * mixedMusic_ * kMusicLevel;
    const float effectsTo = master_ * effects_, musicTo = master_ * music_ * kMusicLevel;
    mixedMaster_ = master_;
    mixedMusic_ = music_;
    mixedEffects_ = effects_;
    const float step = 1.0f / float(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float k = float(i) * step;
        const float x = bus_[0][i] * (effectsFrom + (effectsTo - effectsFrom) * k) +
                        bus_[1][i] * (musicFrom + (musicTo - musicFrom) * k);
        // Instant attack, slow release: the gain is never above what keeps this sample under
        // the ceiling, so nothing clips and quiet passages come back up smoothly.
        const float peak = std::abs(x);
        // A peak of 1.78 wants a gain of 0.5, which applies at once. Afterwards the gain closes
        // about 0.011% of the remaining gap per sample.
        const float want = peak > kCeiling ? kCeiling / peak : 1.0f;
        limiterGain_ = want < limiterGain_ ? want : limiterGain_ + (want - limiterGain_) * kRelease;
        const float y = x * limiterGain_;
        stereo[2 * i] = y;
        stereo[2 * i + 1] = y;
    }
}

}  // namespace quill
