#pragma once
// The game's own sounds and music, made by code: each clip is a recipe of oscillators, noise,
// filters and envelopes, rendered once into mono samples when the mixer first needs it. Scenes
// and hooks play clips by name ("click", "hoof_road", "music_menu"). Music clips and the
// looping effects end where they begin, so they loop without a seam.
#include <string_view>
#include <vector>

namespace quill {

// Which volume a clip answers to: the music sits quietly under the effects.
enum class SoundBus { Effects, Music };

struct SoundClipInfo {
    const char* name;
    SoundBus bus;
    double seconds;
    float peak;          // the loudest sample of the rendered clip
    bool loops = false;  // its end runs on into its start
};

class SoundBank {
public:
    static constexpr int kRate = 44100;
    static const std::vector<SoundClipInfo>& Clips();
    // Null for a name the bank does not make.
    static const SoundClipInfo* Find(std::string_view name);
    // The clip's samples at kRate, `seconds` long, loudest at `peak`; empty for an unknown name.
    static std::vector<float> Render(std::string_view name);
};

}  // namespace quill
