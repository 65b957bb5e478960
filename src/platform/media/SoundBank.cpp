#include "platform/media/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace quill {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = SoundBank::kRate;
using Buffer = std::vector<float>;

// Beats of four-bar, four-four loops.
constexpr double kMenuBpm = 84, kLevelBpm = 108;
constexpr double kLoopBeats = 16;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A sine table read with linear steps: the music renders millions of partials at start.
// `cycles` is the phase in whole turns, never negative.
float Sine(double cycles) {
    static const std::array<float, 4097> table = [] {
        std::array<float, 4097> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = float(std::sin(2 * kPi * double(i) / 4096));
        return t;
    }();
    // Every phase here is positive, so a cast takes the whole cycles off (floor is a library
    // call on the baseline instruction set).
    const double f = (cycles - double(std::int64_t(cycles))) * 4096;
    const auto i = std::size_t(f);
    const float k = float(f - double(i));
    return table[i] + (table[i + 1] - table[i]) * k;
}

// The same noise every run, so a clip sounds the same on every device.
struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

struct LowPass {
    float a, y = 0;
    explicit LowPass(double cutoff) : a(float(1 - std::exp(-2 * kPi * cutoff / kRate))) {}
    float operator()(float x) { return y += a * (x - y); }
};

// A band around `centre` (the usual two-pole, two-zero resonator).
struct BandPass {
    float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double centre, double q) {
        const double w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = float(alpha / a0);
        b2 = float(-alpha / a0);
        a1 = float(-2 * std::cos(w) / a0);
        a2 = float((1 - alpha) / a0);
    }
    float operator()(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

std::size_t Frames(double seconds) { return std::size_t(std::lround(seconds * kRate)); }

// An effect written sample by sample: `sample(t)` for t from 0 to `seconds`.
Buffer Shape(double seconds, const std::function<float(double)>& sample) {
    Buffer b(Frames(seconds));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = sample(double(i) / kRate);
    return b;
}

// Adds `voice` into `into` from frame `at`, wrapping past the end: a note that rings over a
// loop's last bar rings on into its first, so the loop has no seam.
void AddWrapped(Buffer& into, std::size_t at, const Buffer& voice, float gain) {
    std::size_t j = at % into.size();
    for (float v : voice) {
        into[j] += v * gain;
        if (++j == into.size()) j = 0;
    }
}

// A loop of steady noise: rendered a little long, its tail fades into its head.
Buffer Seamless(double seconds, double fade, const std::function<float(double)>& sample) {
    const std::size_t n = Frames(seconds), f = Frames(fade);
    Buffer long_(n + f);
    for (std::size_t i = 0; i < long_.size(); ++i) long_[i] = sample(double(i) / kRate);
    Buffer b(long_.begin(), long_.begin() + std::ptrdiff_t(n));
    for (std::size_t i = 0; i < f; ++i) {
        const float k = float(i) / float(f);
        b[i] = b[i] * k + long_[n + i] * (1 - k);
    }
    return b;
}

// One note of an instrument: attack, decay to a sustain level, release after `length`.
struct Envelope {
    double attack = 0.005, decay = 0.2, sustain = 0, release = 0.05;
    float At(double t, double length) const {
        auto held = [&](double u) {
            if (u < attack) return u / attack;
            if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < length) return float(held(t));
        return float(held(length) * std::max(0.0, 1 - (t - length) / release));
    }
};

enum class Instrument { Pad, Pluck, Bass, Bell, Kick, Shaker };

Buffer Note(Instrument instrument, double freq, double length, std::uint32_t seed = 1) {
    Envelope env;
    switch (instrument) {
        case Instrument::Pad: env = {0.35, 0.4, 0.8, 0.9}; break;
        case Instrument::Pluck: env = {0.004, 0.5, 0.0, 0.08}; break;
        case Instrument::Bass: env = {0.008, 0.3, 0.55, 0.08}; break;
        case Instrument::Bell: env = {0.002, 0.9, 0.0, 0.2}; break;
        case Instrument::Kick: env = {0.002, 0.25, 0.0, 0.05}; break;
        case Instrument::Shaker: env = {0.003, 0.06, 0.0, 0.02}; break;
    }
    Buffer b(Frames(length + env.release));
    Noise noise{seed * 2654435761u + 1};
    LowPass soft(2500), hiss(6000);
    // Decays kept as running products: exp() per sample would dominate the music's start-up.
    struct Decay {
        float value = 1, step;
        explicit Decay(double rate) : step(float(std::exp(-rate / kRate))) {}
        float Next() { return (value *= step) / step; }
    };
    Decay fast(9), bell6(6), bell10(10), kick30(30);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const float e = env.At(t, length);
        float s = 0;
        switch (instrument) {
            case Instrument::Pad:
                // Two voices a few cents apart breathe against each other.
                s = (Sine(freq * t) + Sine(freq * 1.004 * t)) * 0.5f + 0.2f * Sine(2 * freq * t) +
                    0.08f * Sine(3 * freq * 1.002 * t);
                s = soft(s);
                break;
            case Instrument::Pluck: {
                // The bright partials die away faster than the body of the note.
                const float bright = fast.Next();
                s = Sine(freq * t) + 0.45f * bright * Sine(2 * freq * t) + 0.2f * bright * Sine(3 * freq * t);
                break;
            }
            case Instrument::Bass: s = Sine(freq * t) + 0.3f * Sine(2 * freq * t); break;
            case Instrument::Bell:
                s = Sine(freq * t) + 0.35f * bell6.Next() * Sine(2.76 * freq * t) +
                    0.15f * bell10.Next() * Sine(5.4 * freq * t);
                break;
            case Instrument::Kick: {
                const double sweep = 48 * t + 100 * (1 - kick30.Next()) / 30;
                s = Sine(sweep);
                break;
            }
            case Instrument::Shaker: {
                const float n = noise.Next();
                s = n - hiss(n);
                break;
            }
        }
        b[i] = s * e;
    }
    return b;
}

// Plays `notes` (beat, length in beats, MIDI note, loudness) of one instrument into a loop.
struct Event {
    double beat, beats;
    int note;
    float gain;
};

void Play(Buffer& loop, double bpm, Instrument instrument, const std::vector<Event>& events) {
    const double beat = 60.0 / bpm;
    std::uint32_t seed = 1;
    for (const Event& e : events)
        AddWrapped(loop, Frames(e.beat * beat), Note(instrument, Midi(e.note), e.beats * beat, seed++), e.gain);
}

// A chord of three notes held for each bar, in order.
using Chord = std::array<int, 3>;

Buffer MenuMusic() {
    Buffer loop(Frames(kLoopBeats * 60 / kMenuBpm));
    const std::array<Chord, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};  // C Am F G
    const std::array<int, 4> roots{48, 45, 41, 43};
    std::vector<Event> pad, arp, bass, shaker;
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4.0;
        for (int n : chords[bar]) pad.push_back({at, 3.8, n, 0.16f});
        bass.push_back({at, 1.8, roots[bar], 0.45f});
        bass.push_back({at + 2, 1.8, roots[bar] + (bar == 3 ? 7 : 0), 0.38f});
        // A slow rising and falling arpeggio an octave above the chord.
        const std::array<int, 8> order{0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step)
            arp.push_back({at + step * 0.5, 0.45, chords[bar][order[step]] + 12, step % 2 ? 0.14f : 0.2f});
        for (int q = 0; q < 4; ++q) shaker.push_back({at + q + 0.5, 0.05, 60, 0.05f});
    }
    Play(loop, kMenuBpm, Instrument::Pad, pad);
    Play(loop, kMenuBpm, Instrument::Pluck, arp);
    Play(loop, kMenuBpm, Instrument::Bass, bass);
    Play(loop, kMenuBpm, Instrument::Shaker, shaker);
    return loop;
}

Buffer LevelMusic() {
    Buffer loop(Frames(kLoopBeats * 60 / kLevelBpm));
    const std::array<Chord, 4> chords{{{55, 59, 62}, {52, 55, 59}, {48, 52, 55}, {50, 54, 57}}};  // G Em C D
    const std::array<int, 4> roots{43, 40, 36, 38};
    // The tune, bar by bar: (beat in the bar, beats, note).
    const std::array<std::vector<std::array<double, 3>>, 4> tune{{
        {{0, 1, 67}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 1, 71}, {3, 1, 69}},
        {{0, 1, 67}, {1, 0.5, 64}, {1.5, 0.5, 67}, {2, 1.5, 71}, {3.5, 0.5, 69}},
        {{0, 1, 64}, {1, 0.5, 67}, {1.5, 0.5, 72}, {2, 1, 71}, {3, 1, 67}},
        {{0, 1.5, 66}, {1.5, 0.5, 69}, {2, 2, 74}},
    }};
    std::vector<Event> pad, lead, bass, kick, shaker;
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4.0;
        for (int n : chords[bar]) pad.push_back({at, 3.9, n, 0.1f});
        // A trotting bass: root, root, octave, root on the eighths.
        const std::array<int, 8> steps{0, 0, 12, 0, 0, 0, 12, 7};
        for (int e = 0; e < 8; ++e) bass.push_back({at + e * 0.5, 0.4, roots[bar] + steps[e], e % 2 ? 0.3f : 0.4f});
        for (const auto& n : tune[bar]) lead.push_back({at + n[0], n[1] * 0.9, int(n[2]), 0.24f});
        kick.push_back({at, 0.3, 36, 0.5f});
        kick.push_back({at + 2, 0.3, 36, 0.42f});
        for (int e = 0; e < 8; ++e) shaker.push_back({at + e * 0.5, 0.05, 60, e % 2 ? 0.09f : 0.04f});
    }
    Play(loop, kLevelBpm, Instrument::Pad, pad);
    Play(loop, kLevelBpm, Instrument::Pluck, lead);
    Play(loop, kLevelBpm, Instrument::Bass, bass);
    Play(loop, kLevelBpm, Instrument::Kick, kick);
    Play(loop, kLevelBpm, Instrument::Shaker, shaker);
    return loop;
}

// A melody of bell notes `gap` seconds apart.
Buffer Bells(double seconds, const std::vector<int>& notes, double gap, double ring) {
    Buffer b(Frames(seconds));
    for (std::size_t k = 0; k < notes.size(); ++k) {
        Buffer n = Note(Instrument::Bell, Midi(notes[k]), ring);
        const std::size_t at = Frames(double(k) * gap);
        for (std::size_t i = 0; i < n.size() && at + i < b.size(); ++i) b[at + i] += n[i];
    }
    return b;
}

// A hoof on soft ground: a dull thump with a little earth in it.
float Thump(double t, Noise& noise, LowPass& earth) {
    const float dirt = earth(noise.Next()) * float(std::exp(-t * 40)) * 2.5f;
    const float body = Sine(95 * t - 25 * t * t) * float(std::exp(-t * 30));
    return dirt + body * 0.8f;
}

Buffer Make(std::string_view name, double seconds) {
    Noise noise{7};
    if (name == "music_menu") return MenuMusic();
    if (name == "music_level") return LevelMusic();
    if (name == "click")
        return Shape(seconds, [&](double t) {
            return Sine(2100 * t) * float(std::exp(-t * 110)) + noise.Next() * 0.4f * float(std::exp(-t * 500));
        });
    if (name == "coin") return Bells(seconds, {83, 88}, 0.09, 0.2);
    if (name == "coins") return Bells(seconds, {88, 92, 95, 100}, 0.06, 0.3);
    if (name == "success") return Bells(seconds, {72, 76, 79, 84}, 0.16, 0.4);
    if (name == "fail") return Bells(seconds, {67, 64, 60}, 0.24, 0.35);
    if (name == "checkpoint") return Bells(seconds, {76, 83}, 0.12, 0.25);
    if (name == "pickup") return Bells(seconds, {79, 84}, 0.16, 0.3);
    if (name == "countdown")
        return Shape(seconds, [&](double t) {
            // A wood block: two inharmonic modes that die within a tenth of a second.
            return Sine(1250 * t) * float(std::exp(-t * 55)) + 0.4f * Sine(3110 * t) * float(std::exp(-t * 90));
        });
    if (name == "tick")
        return Shape(seconds, [&](double t) {
            return noise.Next() * 0.5f * float(std::exp(-t * 180)) + Sine(2400 * t) * 0.3f * float(std::exp(-t * 250));
        });
    if (name == "whoosh") {
        BandPass air(900, 0.7);
        return Shape(seconds, [&](double t) { return air(noise.Next()) * float(std::sin(kPi * t / seconds)); });
    }
    if (name == "step") {
        LowPass earth(900);
        return Shape(seconds, [&](double t) { return Thump(t, noise, earth) * 0.7f; });
    }
    if (name == "hoof_grass") {
        LowPass earth(700);
        return Shape(seconds, [&](double t) { return Thump(t, noise, earth); });
    }
    if (name == "hoof_road") {
        // A shod hoof on packed ground: a hollow knock over a short grit of noise.
        BandPass grit(2600, 1.2);
        return Shape(seconds, [&](double t) {
            const float knock =
                Sine(540 * t) * float(std::exp(-t * 55)) + 0.5f * Sine(1230 * t) * float(std::exp(-t * 80));
            return knock + grit(noise.Next()) * 3 * float(std::exp(-t * 120)) +
                   0.4f * Sine(110 * t) * float(std::exp(-t * 35));
        });
    }
    if (name == "hoof_water") {
        BandPass wet(1400, 0.9);
        return Shape(seconds, [&](double t) {
            const double rise = std::min(1.0, t / 0.01);
            return wet(noise.Next()) * float(rise * std::exp(-t * 16)) * 2.5f;
        });
    }
    if (name == "gallop") {
        // Four beats of a gallop on grass, round and round.
        Buffer loop(Frames(seconds));
        for (double at : {0.0, 0.12, 0.27, 0.38}) {
            LowPass earth(700);
            AddWrapped(loop, Frames(at), Shape(0.14, [&](double t) { return Thump(t, noise, earth); }), 1);
        }
        return loop;
    }
    if (name == "wing") {
        // A beat of big wings: a push of air swelling and falling away.
        LowPass air(450);
        return Shape(seconds, [&](double t) {
            const double swell = std::pow(std::sin(kPi * std::min(1.0, t / seconds)), 2) * std::exp(-t * 4);
            return air(noise.Next()) * float(swell) * 4 + Sine(55 * t) * float(swell) * 0.3f;
        });
    }
    if (name == "wind") {
        LowPass air(380), gust(900);
        return Seamless(seconds, 0.5, [&](double t) {
            // The gusts repeat twice in the loop, so the swell lines up at the seam too.
            const double swell = 0.6 + 0.4 * std::sin(2 * kPi * t * 2 / seconds);
            const float n = noise.Next();
            const float low = air(n);
            return float(low * 3 * swell + (gust(n) - low) * 0.4 * swell * swell);
        });
    }
    if (name == "land") {
        LowPass earth(500);
        return Shape(seconds, [&](double t) {
            const double sweep = 45 * t + 70 * (1 - std::exp(-t * 8)) / 8;
            return Sine(sweep) * float(std::exp(-t * 11)) + earth(noise.Next()) * 2 * float(std::exp(-t * 25));
        });
    }
    if (name == "splash") {
        BandPass spray(1800, 0.6), body(500, 0.8);
        return Shape(seconds, [&](double t) {
            const double rise = std::min(1.0, t / 0.012);
            const float n = noise.Next();
            float s = float((spray(n) * 2 * std::exp(-t * 6) + body(n) * 2.5 * std::exp(-t * 10)) * rise);
            // A few bubbles rising after the spray.
            for (double at : {0.12, 0.21, 0.33, 0.41}) {
                const double u = t - at;
                if (u > 0 && u < 0.05) s += 0.3f * Sine(500 * u + 9000 * u * u) * float(std::sin(kPi * u / 0.05));
            }
            return s;
        });
    }
    return {};
}

void Normalise(Buffer& b, float peak) {
    float loudest = 0;
    for (float s : b) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& s : b) s *= k;
}

}  // namespace

const std::vector<SoundClipInfo>& SoundBank::Clips() {
    static const std::vector<SoundClipInfo> clips{
        {"click", SoundBus::Effects, 0.05, 0.5f},
        {"coin", SoundBus::Effects, 0.35, 0.7f},
        {"coins", SoundBus::Effects, 0.6, 0.6f},
        {"success", SoundBus::Effects, 1.0, 0.8f},
        {"fail", SoundBus::Effects, 0.95, 0.8f},
        {"checkpoint", SoundBus::Effects, 0.45, 0.7f},
        {"pickup", SoundBus::Effects, 0.5, 0.7f},
        {"countdown", SoundBus::Effects, 0.1, 0.6f},
        {"tick", SoundBus::Effects, 0.03, 0.5f},
        {"whoosh", SoundBus::Effects, 0.5, 0.6f},
        {"step", SoundBus::Effects, 0.12, 0.5f},
        {"gallop", SoundBus::Effects, 0.5, 0.7f, true},
        {"hoof_grass", SoundBus::Effects, 0.14, 0.55f},
        {"hoof_road", SoundBus::Effects, 0.12, 0.5f},
        {"hoof_water", SoundBus::Effects, 0.22, 0.5f},
        {"wing", SoundBus::Effects, 0.4, 0.55f},
        {"wind", SoundBus::Effects, 4.0, 0.35f, true},
        {"land", SoundBus::Effects, 0.35, 0.8f},
        {"splash", SoundBus::Effects, 0.6, 0.7f},
        {"music_menu", SoundBus::Music, kLoopBeats * 60 / kMenuBpm, 0.8f, true},
        {"music_level", SoundBus::Music, kLoopBeats * 60 / kLevelBpm, 0.8f, true},
    };
    return clips;
}

const SoundClipInfo* SoundBank::Find(std::string_view name) {
    for (const auto& c : Clips())
        if (name == c.name) return &c;
    return nullptr;
}

std::vector<float> SoundBank::Render(std::string_view name) {
    const SoundClipInfo* info = Find(name);
    if (!info) return {};
    Buffer b = Make(name, info->seconds);
    b.resize(Frames(info->seconds));
    // Effects start and stop on zero: no click where they begin or are cut.
    if (!info->loops) {
        const std::size_t fade = std::min(b.size() / 2, Frames(0.004));
        for (std::size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(i) / float(fade);
    }
    Normalise(b, info->peak);
    return b;
}

}  // namespace quill
