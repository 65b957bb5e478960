// Animators (states, events bound to operations, restart or keep, bool parameters) and audio
// sources (plays recorded in the trace, the listener volume).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/ComponentType.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"

namespace quill::test {

class AnimProbe : public Component {
public:
    void Step() { Note(fmt::format("Step@{}", Engine::Get().frameCount())); }
    void Land() { Note(fmt::format("Land@{}", Engine::Get().frameCount())); }
    void Takeoff() { Note(fmt::format("Takeoff@{}", Engine::Get().frameCount())); }
    static void Declare(TypeBuilder<AnimProbe>& d) {
        d.Method("Step", &AnimProbe::Step).Method("Land", &AnimProbe::Land).Method("Takeoff", &AnimProbe::Takeoff);
    }
};
QUILL_COMPONENT(AnimProbe)

namespace {

using Entries = std::vector<std::string>;

AnimationEvent At(float time, Component& target, const std::string& method) {
    AnimationEvent e;
    e.time = time;
    e.call.target = target.id();
    e.call.type = &target.type();
    e.call.method = target.type().FindMethod(method);
    e.call.call = target.type().name + "." + method;
    return e;
}

// Frames are 0.25 s: a looping 1 s "Walk" with a step at 0.5 s, and a 0.5 s "Jump" that
// takes off at its start and lands at 0.25 s.
class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        GameObject& o = engine.CreateObject("Horse");
        auto& probe = o.AddComponent<AnimProbe>();
        animator = &o.AddComponent<Animator>();
        animator->states.push_back({"Walk", 1.0f, true, {At(0.5f, probe, "Step")}});
        animator->states.push_back({"Jump", 0.5f, false, {At(0, probe, "Takeoff"), At(0.25f, probe, "Land")}});
        animator->defaultState = "Walk";
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, DefaultStatePlaysFromTheFirstFrameAndLoopingEventsFireEveryLap) {
    Frames(11);
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_EQ(Take(), (Entries{"Step@2", "Step@6", "Step@10"}));
}

TEST_F(AnimatorTest, PlayRestartsAStateAndPlayIfNotPlayingKeepsIt) {
    Frames(1);
    animator->Play("Jump");
    EXPECT_EQ(Take(), (Entries{"Takeoff@1"}));
    Frames(4);
    EXPECT_EQ(Take(), (Entries{"Land@2"})) << "a state that does not loop holds at its end";
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.5f);

    animator->Play("Jump");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"Takeoff@5", "Land@6"}));

    animator->PlayIfNotPlaying("Jump");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);
    EXPECT_TRUE(Take().empty());
    animator->PlayIfNotPlaying("Walk");
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);

    animator->Play("Gallop");
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_TRUE(Logged("state 'Gallop' could not be found")) << LogText();
}

TEST_F(AnimatorTest, BoolParametersReadBackAndAbsentOnesAreFalse) {
    EXPECT_FALSE(animator->GetBool("Run"));
    animator->SetBool("Run", true);
    animator->SetBool("Jump", false);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    animator->SetBool("Run", false);
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
    Frames(1);
    animator->SetEnabled(false);
    Frames(8);
    EXPECT_TRUE(Take().empty());
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"Step@10"}));

    auto& legacy = animator->gameObject().AddComponent<Animation>();
    legacy.SetEnabled(false);
    EXPECT_FALSE(legacy.isActiveAndEnabled());
}

TEST_F(AnimatorTest, StatesAndEventBindingsLoadFromASceneFile) {
    const auto file = WriteScene("Stable.json", R"({"objects": [{"name": "Pony", "components": [
        {"type": "AnimProbe"},
        {"type": "Animator", "defaultState": "Trot", "states": [
            {"name": "Trot", "length": 0.5, "loop": true,
             "events": [{"time": 0.25, "call": {"call": "AnimProbe.Step"}}]}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneFile(file)) << LogText();
    Take();
    Frames(4);
    EXPECT_EQ(Take(), (Entries{"Step@1", "Step@3"}));
}

class AudioTest : public EngineTest {
protected:
    ~AudioTest() override { AudioSource::output = nullptr; }
};

TEST_F(AudioTest, PlaysAreTracedWithTheirVolumeAndHeardThroughTheListenerVolume) {
    struct Heard {
        std::string clip;
        float volume;
    };
    std::vector<Heard> heard;
    AudioSource::output = [&](const std::string& clip, float volume, bool) { heard.push_back({clip, volume}); };
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = "music";
    source.volume = 0.8f;
    engine.listenerVolume = 0.5;

    source.PlayOneShot("hit", 0.5f);
    source.Play();
    const auto plays = TraceOf("audio");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0]["object"], "/Speaker");
    EXPECT_EQ(plays[0]["clip"], "hit");
    EXPECT_NEAR(plays[0]["volume"].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(plays[1]["clip"], "music");
    EXPECT_NEAR(plays[1]["volume"].get<double>(), 0.8, 1e-6);
    EXPECT_TRUE(source.isPlaying());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].volume, 0.2f, 1e-6f);

    // Switched off, nothing plays; muted, it is traced but not heard.
    trace.clear();
    source.SetEnabled(false);
    source.PlayOneShot("hit");
    source.SetEnabled(true);
    source.gameObject().SetActive(false);
    source.PlayOneShot("hit");
    EXPECT_TRUE(TraceOf("audio").empty());
    source.gameObject().SetActive(true);
    source.mute = true;
    source.PlayOneShot("hit");
    EXPECT_EQ(TraceOf("audio").size(), 1u);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace quill::test
