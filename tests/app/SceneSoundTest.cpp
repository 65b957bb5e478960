// What a player hears over each scene's look fixture (the pictures of the README): the game's
// sounds and music through the mixer, never silent and never over the ceiling.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "app/Session.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SoundMixer.h"

namespace quill {
namespace {

struct Heard {
    float peak = 0;
    double sum = 0;
    std::size_t samples = 0;
    bool finite = true;
    double rms() const { return samples ? std::sqrt(sum / double(samples)) : 0; }
};

class SceneSound : public ::testing::Test {
protected:
    ~SceneSound() override {
        AudioSource::output = nullptr;
        AudioSource::stopOutput = nullptr;
    }
};

TEST_F(SceneSound, EveryLookFixtureIsHeardAndNeverClips) {
    // The game's five scenes; look_world and look_skin show test scenes of their own.
    for (const char* scene : {"menu", "taxi", "free", "care", "onboarding"}) {
        const auto fixture =
            std::filesystem::path(QUILL_TEST_DATA) / "scenarios" / "fixtures" / (std::string("look_") + scene + ".scn");
        SCOPED_TRACE(fixture.filename().string());
        SoundMixer mixer;
        AudioSource::output = [&](const std::string& clip, float volume, bool loop, std::uint64_t owner) {
            mixer.Play(clip, volume, loop, owner);
        };
        AudioSource::stopOutput = [&](const std::string& clip, std::uint64_t owner) { mixer.StopLoop(clip, owner); };
        Heard heard;
        // One frame of the game at 60 frames a second is 735 samples.
        std::vector<float> block(2 * SoundMixer::kRate / 60);
        const auto listen = [&](Session& session) {
            if (session.running()) {
                const Engine& e = session.engine();
                mixer.SetVolumes(float(e.listenerVolume), float(e.musicVolume), float(e.effectsVolume));
            }
            mixer.Mix(block.data(), int(block.size() / 2));
            for (float s : block) {
                heard.finite = heard.finite && std::isfinite(s);
                heard.peak = std::max(heard.peak, std::abs(s));
                heard.sum += double(s) * s;
            }
            heard.samples += block.size();
        };
        EXPECT_EQ(RunScenarioFiles({fixture}, {}, QUILL_SOURCE_SCENES, {}, 60, listen), 0);
        EXPECT_TRUE(heard.finite);
        EXPECT_GT(heard.samples, std::size_t(SoundMixer::kRate));
        EXPECT_GT(heard.rms(), 0.01) << "silent";
        EXPECT_LE(heard.peak, SoundMixer::kCeiling + 1e-6f);
    }
}

}  // namespace
}  // namespace quill
