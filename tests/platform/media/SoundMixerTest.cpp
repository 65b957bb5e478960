// The sounds the game makes and the mixer that plays them: clips of the promised length and
// loudness, loops without a seam, the two volumes and the listener's, loops told apart by their
// owner, and a limiter that keeps every source at once under the ceiling.
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/SoundBank.h"

namespace quill {
namespace {

// Peak and rms cover both channels together. The peak is the largest absolute sample, and the rms
// is kept in double because it comes from a long sum of small squares.
struct Level {
    float peak = 0;
    double rms = 0;
};

// Mixes `seconds` in device-sized blocks and measures what came out.
Level Listen(SoundMixer& mixer, double seconds) {
    // Mix is asked for 1024 frames and each frame holds two samples, hence twice as many floats.
    std::vector<float> block(2 * 1024);
    Level level;
    double sum = 0;
    std::size_t n = 0;
    // A block once begun is mixed in full, so the time rounds up to whole blocks. The mixer keeps
    // its place between calls, so a second Listen hears what follows the first.
    for (double t = 0; t < seconds; t += 1024.0 / SoundMixer::kRate) {
        mixer.Mix(block.data(), 1024);
        for (float s : block) {
            // std::max would pass over a NaN and leave the peak looking normal, so each sample is
            // checked by itself.
            EXPECT_TRUE(std::isfinite(s));
            level.peak = std::max(level.peak, std::abs(s));
            sum += double(s) * s;
            ++n;
        }
    }
    level.rms = n ? std::sqrt(sum / double(n)) : 0;
    return level;
}

TEST(SoundBank, EveryClipHasItsLengthAndLoudnessAndTheEffectsEndQuietly) {
    for (const SoundClipInfo& c : SoundBank::Clips()) {
        SCOPED_TRACE(c.name);
        const std::vector<float> s = SoundBank::Render(c.name);
        // A clip has one sample per step of kRate. The assert also stops the test before s.back()
        // can be read from an empty clip.
        ASSERT_EQ(s.size(), std::size_t(std::lround(c.seconds * SoundBank::kRate)));
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, c.peak, 1e-4f);
        if (!c.loops) {
            EXPECT_LT(std::abs(s.back()), 0.01f) << "a one-shot cut off loud clicks";
        }
        // The comparison is exact, so any noise in a clip has to come out the same on each render.
        EXPECT_EQ(s, SoundBank::Render(c.name)) << "the same sound on every run";
    }
    EXPECT_TRUE(SoundBank::Render("no-such-clip").empty());
    EXPECT_EQ(SoundBank::Find("music_menu")->bus, SoundBus::Music);
    EXPECT_EQ(SoundBank::Find("hoof_road")->bus, SoundBus::Effects);
}

TEST(SoundBank, LoopsRunOnFromTheirLastSampleIntoTheirFirst) {
    for (const SoundClipInfo& c : SoundBank::Clips()) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        const std::vector<float> s = SoundBank::Render(c.name);
        // The step over the seam is no bigger than the steps the clip takes anywhere else.
        float largest = 0;
        // If the largest step inside a clip is 0.2, a jump of 0.3 from its last sample to its
        // first fails.
        for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest);
        // And its end is not a fade to nothing that would pulse at every turn.
        float tail = 0;
        // This looks at the last tenth of a second. A loop must be at least that long, as the
        // unsigned subtraction would otherwise wrap.
        for (std::size_t i = s.size() - SoundBank::kRate / 10; i < s.size(); ++i) tail = std::max(tail, std::abs(s[i]));
        if (std::string(c.name) != "gallop") {
            // A clip with a peak of 0.8 must still reach above 0.04 here; gallop is held to the
            // seam check alone.
            EXPECT_GT(tail, c.peak * 0.05f);
        }
    }
}

TEST(SoundMixer, EverySourceAtOnceNeverClipsAndIsNotSilent) {
    SoundMixer mixer;
    for (const SoundClipInfo& c : SoundBank::Clips())
        for (std::uint64_t owner = 1; owner <= 3; ++owner) ASSERT_TRUE(mixer.Play(c.name, 1, c.loops, owner));
    // Silence would pass the ceiling check too, so the rms needs a floor as well.
    const Level level = Listen(mixer, 2.0);
    EXPECT_LE(level.peak, SoundMixer::kCeiling + 1e-6f);
    EXPECT_GT(level.rms, 0.05);
    EXPECT_LE(mixer.voiceCount(), SoundMixer::kMaxVoices);
}

TEST(SoundMixer, TheListenerSilencesEverythingAndTheTwoVolumesTheirOwnSounds) {
    struct Case {
        const char* what;
        float master, music, effects;
        const char* clip;
        bool heard;
    };
    const Case cases[] = {
        {"all up, music", 1, 1, 1, "music_level", true},
        {"all up, an effect", 1, 1, 1, "wind", true},
        {"sound off: a loop already playing goes quiet", 0, 1, 1, "music_menu", false},
        {"sound off, an effect", 0, 1, 1, "wind", false},
        {"music down, music", 1, 0, 1, "music_menu", false},
        {"music down, an effect", 1, 0, 1, "wind", true},
        {"effects down, an effect", 1, 1, 0, "wind", false},
        {"effects down, music", 1, 1, 0, "music_level", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundMixer mixer;
        // The loop starts before the volumes change, so the new volumes must reach a voice that is
        // already playing.
        ASSERT_TRUE(mixer.Play(c.clip, 1, true, 1));
        Listen(mixer, 0.2);
        mixer.SetVolumes(c.master, c.music, c.effects);
        Listen(mixer, 0.1);  // the change glides over one block
        const Level level = Listen(mixer, 0.5);
        // Silence means exactly zero, so a gain that only creeps towards zero fails.
        if (c.heard)
            EXPECT_GT(level.rms, 0.005);
        else
            EXPECT_EQ(level.peak, 0.0f);
    }
}

TEST(SoundMixer, MusicStaysUnderTheEffects) {
    // Each clip gets its own mixer, so nothing else adds to its rms.
    const auto loudness = [](const char* clip) {
        SoundMixer mixer;
        mixer.Play(clip, 1, true, 1);
        return Listen(mixer, 3.0).rms;
    };
    // With wind at an rms of 0.1, music_level must stay below 0.15; with gallop at 0.1, music_menu
    // must stay below 0.05.
    EXPECT_LT(loudness("music_level"), loudness("wind") * 1.5);
    EXPECT_LT(loudness("music_menu") * 2, loudness("gallop"));
}

TEST(SoundMixer, LoopsAreToldApartByOwnerAndOneShotsMakeWayForThem) {
    SoundMixer mixer;
    mixer.Play("wind", 1, true, 1);
    mixer.Play("wind", 1, true, 1);
    EXPECT_EQ(mixer.voiceCount(), 1u) << "the same owner's loop goes on instead of doubling";
    mixer.Play("wind", 1, true, 2);
    EXPECT_EQ(mixer.voiceCount(), 2u);
    // The count falls at once, with no Mix in between.
    mixer.StopLoop("wind", 1);
    EXPECT_EQ(mixer.voiceCount(), 1u) << "stopping one horse's wind leaves the other's";
    mixer.Play("music_menu", 1, true, 3);
    // With two loops playing, the 40 one-shots ask for 42 voices in all. Once the mixer is full, a
    // new one-shot may not push out a loop.
    for (int i = 0; i < 40; ++i) mixer.Play("hoof_road", 1, false);
    EXPECT_EQ(mixer.voiceCount(), SoundMixer::kMaxVoices);
    mixer.StopLoops();
    // StopLoops frees one voice for each living loop, so a drop of exactly two shows that neither
    // was replaced.
    EXPECT_EQ(mixer.voiceCount(), SoundMixer::kMaxVoices - 2) << "both loops outlived the burst";
    EXPECT_FALSE(mixer.Play("no-such-clip", 1, false));
    // One-shots give up their voices as mixing runs past their ends, so this must last longer than
    // hoof_road.
    Listen(mixer, 0.3);
    EXPECT_EQ(mixer.voiceCount(), 0u) << "one-shots end by themselves";
}

}  // namespace
}  // namespace quill
