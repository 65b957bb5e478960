// Animators (states, events bound to operations, restart or keep, bool parameters) and audio
// sources (plays recorded in the trace, the listener volume).
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/ComponentType.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundBank.h"
#include "platform/media/SoundLibrary.h"
#include "platform/ui/Ui.h"

namespace quill::test {

// Each operation notes its own name and the current frame number, so a test can check which events
// fired, in what order and in which frame. Take() hands over the notes and empties the list.
class AnimProbe : public Component {
public:
    void Step() { Note(fmt::format("Step@{}", Engine::Get().frameCount())); }
    void Land() { Note(fmt::format("Land@{}", Engine::Get().frameCount())); }
    void Takeoff() { Note(fmt::format("Takeoff@{}", Engine::Get().frameCount())); }
    // Operations are declared by name because events find them that way, both through FindMethod
    // in At() and through text such as "AnimProbe.Step" in a scene file.
    static void Declare(TypeBuilder<AnimProbe>& d) {
        d.Method("Step", &AnimProbe::Step).Method("Land", &AnimProbe::Land).Method("Takeoff", &AnimProbe::Takeoff);
    }
};
QUILL_COMPONENT(AnimProbe)

namespace {

using Entries = std::vector<std::string>;

// Builds in code the binding that a scene file would describe in text. The target is held by its
// id, and FindMethod looks the operation up in the target's type, so the name must be one that the
// type declares.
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
    // The order of the states matters to later tests, which reach Jump as states[1]. Nothing plays
    // yet: the default state starts with the first frame.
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

// Eleven frames make 2.75 s. The step falls at 0.5, 1.5 and 2.5 s, which frames 2, 6 and 10 reach
// exactly.
TEST_F(AnimatorTest, DefaultStatePlaysFromTheFirstFrameAndLoopingEventsFireEveryLap) {
    Frames(11);
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_EQ(Take(), (Entries{"Step@2", "Step@6", "Step@10"}));
}

TEST_F(AnimatorTest, PlayRestartsAStateAndPlayIfNotPlayingKeepsIt) {
    Frames(1);
    // Play fires an event at time 0 at once, so the takeoff carries the number of the frame
    // already done, while the landing waits for the next frame.
    animator->Play("Jump");
    EXPECT_EQ(Take(), (Entries{"Takeoff@1"}));
    Frames(4);
    EXPECT_EQ(Take(), (Entries{"Land@2"})) << "a state that does not loop holds at its end";
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.5f);

    // Jump has been holding at its end since frame 3. Play starts it again from 0 and repeats its
    // events, although it is still the current state.
    animator->Play("Jump");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"Takeoff@5", "Land@6"}));

    // Jump stands at 0.25 s and keeps that time, with no event fired again. Asking for a different
    // state does switch, and starts that state from 0.
    animator->PlayIfNotPlaying("Jump");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.25f);
    EXPECT_TRUE(Take().empty());
    animator->PlayIfNotPlaying("Walk");
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);

    // An unknown state name is logged and leaves the current state in place.
    animator->Play("Gallop");
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_TRUE(Logged("state 'Gallop' could not be found")) << LogText();
}

TEST_F(AnimatorTest, BoolParametersReadBackAndAbsentOnesAreFalse) {
    EXPECT_FALSE(animator->GetBool("Run"));
    animator->SetBool("Run", true);
    // "Jump" is also the name of a state, but setting the parameter does not touch the states.
    animator->SetBool("Jump", false);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->GetBool("Jump"));
    animator->SetBool("Run", false);
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(AnimatorTest, ShowingTheObjectAgainReplaysTheDefaultStateAndItsEvents) {
    // A fade panel used at every checkpoint: its end event must come at every use.
    GameObject& panel = engine.CreateObject("Fade");
    auto& probe = panel.AddComponent<AnimProbe>();
    auto& fade = panel.AddComponent<Animator>();
    fade.states.push_back({"FadeIn", 0.5f, false, {At(0, probe, "Takeoff"), At(0.5f, probe, "Land")}});
    fade.defaultState = "FadeIn";
    // The fixture's horse goes on walking and writes its steps into the same notes. They are
    // dropped here by their prefix, so that only the panel's events, and later the horse's jump,
    // are compared.
    auto uses = [&] {
        std::vector<std::string> mine;
        for (auto& e : Take())
            if (e.rfind("Step", 0) != 0) mine.push_back(e);
        return mine;
    };
    Frames(4);
    EXPECT_EQ(uses(), (Entries{"Takeoff@1", "Land@2"}));
    panel.SetActive(false);
    Frames(2);
    // Showing the panel puts the state back to time 0 immediately, but its first event waits for
    // the next frame: six frames are done here and the takeoff is noted in frame 7.
    panel.SetActive(true);
    EXPECT_EQ(fade.state(), "FadeIn");
    EXPECT_FLOAT_EQ(fade.stateTime(), 0);
    Frames(3);
    EXPECT_EQ(uses(), (Entries{"Takeoff@7", "Land@8"}));

    // Hidden while another state played: shown again, the default state plays.
    fade.Play("Walk");
    panel.SetActive(false);
    panel.SetActive(true);
    Frames(2);
    EXPECT_EQ(uses(), (Entries{"Takeoff@10", "Land@11"}));

    // A state asked for right after showing wins over the replay.
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    // Play fires the takeoff straight away in frame 11. If the pending replay of the default state
    // still ran in the next frame, it would put the horse back to Walk and the landing would never
    // come.
    animator->Play("Jump");
    Frames(1);
    EXPECT_EQ(animator->state(), "Jump");
    EXPECT_EQ(uses(), (Entries{"Takeoff@11", "Land@12"}));
}

TEST_F(AnimatorTest, AStateThatEndsPlaysItsNextStateWithTheTimeLeftOver) {
    auto& probe = *animator->gameObject().GetComponent<AnimProbe>();
    animator->states[1].next = "Walk";  // Jump (0.5 s) then Walk
    // A state of length 0 still fires its event at time 0 before it hands over to the next one.
    animator->states.push_back({"Blink", 0, false, {At(0, probe, "Takeoff")}});
    animator->states.back().next = "Jump";
    Frames(1);
    Take();
    animator->Play("Blink");
    EXPECT_EQ(Take(), (Entries{"Takeoff@1"}));
    // One long frame passes through all three states. Jump fires both of its events on the way,
    // and Walk lands exactly on its step at 0.5 s, so all the notes carry frame 2.
    engine.Step(1.0);  // Blink ends at once, Jump takes 0.5 s, and Walk gets the 0.5 s left
    EXPECT_EQ(animator->state(), "Walk");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.5f);
    EXPECT_EQ(Take(), (Entries{"Takeoff@2", "Land@2", "Step@2"}));
    // Walk goes from 0.5 s to 1.5 s. The step reached exactly at the end of the long frame is not
    // fired a second time, and the next one comes a lap later in frame 6.
    Frames(4, 0.25);
    EXPECT_EQ(Take(), (Entries{"Step@6"}));

    // Two states that lead to each other and take no time do not spin for ever.
    animator->states[1].length = 0;
    animator->states[1].next = "Blink";
    animator->Play("Blink");
    // The test passes only if this frame returns at all. Beyond that it asks merely for some
    // event, not for a certain number of rounds.
    Frames(1);
    EXPECT_FALSE(Take().empty());
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
    Frames(1);
    // Disabling the component keeps the state's time, unlike hiding the object, which starts over.
    // Walk stops at 0.25 s after frame 1 and reaches its step at 0.5 s in frame 10, the first
    // frame after it is enabled again.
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
    // The event names only a type and a method, with no target object, and still reaches the probe
    // on the pony.
    const auto file = WriteScene("Stable.json", R"({"objects": [{"name": "Pony", "components": [
        {"type": "AnimProbe"},
        {"type": "Animator", "defaultState": "Trot", "states": [
            {"name": "Trot", "length": 0.5, "loop": true,
             "events": [{"time": 0.25, "call": {"call": "AnimProbe.Step"}}]}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneFile(file)) << LogText();
    Take();
    Frames(4);
    // The half-second loop passes 0.25 s in frames 1 and 3. A step in frame 2 would come from the
    // fixture's horse, so its absence shows that loading the scene replaced the objects that were
    // there.
    EXPECT_EQ(Take(), (Entries{"Step@1", "Step@3"}));
}

// Tracks, loaded from a scene file as a fade, a soap bar and a falling umbrella would write them.
TEST_F(AnimatorTest, TracksMoveTransformsUiElementsAndImagesInTime) {
    // Keys are pairs of time and value. The scene mixes the forms a value can take: a single
    // number for localScale sets all three axes, three numbers for a colour leave its alpha alone,
    // and "target" points a track at a child object.
    const auto file = WriteScene("Tracks.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 0.5]},
          {"type": "Animator", "defaultState": "barlow", "states": [
            {"name": "barlow", "length": 1, "next": "barup", "tracks": [
              {"property": "fillAmount", "keys": [[0, 1], [1, -0.5]]},
              {"property": "anchoredPosition", "keys": [[0, [0, 0]], [1, [100, 50]]]},
              {"property": "color", "keys": [[0, [1, 1, 1]], [1, [0, 0, 1]]]},
              {"property": "localScale", "keys": [[0, 0], [0.5, 2]]},
              {"target": "Label", "property": "alpha", "keys": [[0.5, 0], [1, 1]]}]},
            {"name": "barup", "length": 1, "tracks": [
              {"property": "Image.fillAmount", "keys": [[0, 1]]}]}]}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
      {"name": "Umbrella", "components": [{"type": "Camera"},
        {"type": "Animator", "defaultState": "fall", "states": [
          {"name": "fall", "length": 2, "loop": true, "tracks": [
            {"property": "localPosition", "keys": [[0, [0, 10, 0]], [2, [0, 0, 0]]]},
            {"property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [2, [0, 90, 0]]]},
            {"property": "Camera.fieldOfView", "keys": [[0, 60], [2, 40]]}]}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneFile(file)) << LogText();

    GameObject* bar = engine.FindRoot("Canvas")->FindChild("Bar");
    auto* image = bar->GetComponent<Image>();
    auto* label = bar->FindChild("Label")->GetComponent<Text>();
    GameObject& umbrella = *engine.FindRoot("Umbrella");
    Frames(1);  // the first frame starts the states and moves them 0.25 s on
    struct Case {
        double at;
        float fill, x, red, scale, labelAlpha, height, fov;
    };
    // Values run linearly between keys. At 0.25 s the fill is 1 - 1.5 * 0.25 = 0.625, and the
    // umbrella, an eighth of the way through its 2 s, is at height 8.75. The label's alpha stays
    // at its first key's value until 0.5 s, and the scale stays at 2 after its last key.
    const Case cases[] = {
        {0.25, 0.625f, 25, 0.75f, 1.0f, 0, 8.75f, 57.5f},
        {0.75, 0, 75, 0.25f, 2.0f, 0.5f, 6.25f, 52.5f},  // the fill stops at 0
        {1.5, 1, 100, 0, 2.0f, 1, 2.5f, 45},             // barup: its own track, the rest held
        {2.25, 1, 100, 0, 2.0f, 1, 8.75f, 57.5f},        // the umbrella's loop starts over
    };
    double now = 0.25;
    for (const Case& c : cases) {
        // Adding 0.5 rounds to the nearest whole frame, so a tiny error in the division cannot
        // lose one. The first case runs no frames, because the one before the loop already reached
        // 0.25 s.
        Frames(int((c.at - now) / 0.25 + 0.5));
        now = c.at;
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        EXPECT_NEAR(image->fillAmount(), c.fill, 1e-5);
        EXPECT_NEAR(bar->GetComponent<RectTransform>()->anchoredPosition.x, c.x, 1e-4);
        EXPECT_NEAR(image->color.r, c.red, 1e-5);
        EXPECT_FLOAT_EQ(image->color.a, 0.5f) << "rgb keys keep the alpha";
        EXPECT_TRUE(Near(bar->transform().localScale(), glm::vec3(c.scale)));
        EXPECT_NEAR(label->color.a, c.labelAlpha, 1e-5);
        EXPECT_NEAR(umbrella.transform().localPosition().y, c.height, 1e-4);
        EXPECT_NEAR(umbrella.GetComponent<Camera>()->fieldOfView, c.fov, 1e-4);
    }
    EXPECT_EQ(bar->GetComponent<Animator>()->state(), "barup");
    // The loop has come round to 0.25 s of its 2 s, and an eighth of 90 degrees is 11.25.
    EXPECT_NEAR(umbrella.transform().localEulerAngles().y, 11.25f, 1e-3);
}

// A track that cannot work makes the whole scene fail to load, and the message names the file
// along with the mistake.
TEST_F(AnimatorTest, TrackMistakesAreReportedAtTheirLine) {
    struct Case {
        const char* track;
        const char* message;
    };
    const Case cases[] = {
        {R"({"property": "height", "keys": []})", "'height' cannot be animated"},
        {R"({"property": "Lamp.glow", "keys": []})", "unknown component type 'Lamp'"},
        {R"({"property": "Image.glow", "keys": []})", "Image has no field 'glow'"},
        {R"({"property": "Image.raycastTarget", "keys": []})", "Image.raycastTarget is a bool field"},
        {R"({"property": "alpha", "keys": [[0]]})", "expected a key [time, value]"},
        {R"({"property": "alpha", "keys": [[0, [1, 2, 3, 4, 5]]]})", "an array of 2 to 4 numbers"},
        {R"({"target": "Nowhere", "property": "alpha", "keys": []})", "no object at 'Nowhere'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The log is emptied for each case, so a message left by an earlier one cannot satisfy the
        // check.
        log.clear();
        // Doubled braces are how fmt writes a literal brace; the single pair takes the track.
        // Numbering the files ties each message to its own case.
        const auto file =
            WriteScene(fmt::format("Bad{}.json", ++n), fmt::format(R"({{"objects": [{{"name": "A", "components": [
            {{"type": "Animator", "states": [{{"name": "S", "tracks": [
                {}]}}]}}]}}]}})",
                                                                   c.track));
        EXPECT_FALSE(engine.LoadSceneFile(file)) << c.track;
        EXPECT_TRUE(Logged(fmt::format("Bad{}.json:", n)) && Logged(c.message)) << c.track << "\n" << LogText();
    }
}

class AudioTest : public EngineTest {
protected:
    // The output hooks are static and their lambdas refer to locals of the test body, which are
    // gone by now. They are cleared here, before the base fixture is torn down, so that nothing
    // stopped during the teardown can call into them.
    ~AudioTest() override {
        AudioSource::output = nullptr;
        AudioSource::stopOutput = nullptr;
    }
};

TEST_F(AudioTest, SwitchingASourceOffOrHidingItsObjectStopsItsClip) {
    std::vector<std::string> stopped;
    AudioSource::stopOutput = [&](const std::string& clip, std::uint64_t) { stopped.push_back(clip); };
    GameObject& cart = engine.CreateObject("Cart");
    auto& wheels = engine.CreateObject("Wheels", &cart).AddComponent<AudioSource>();
    wheels.clip = "gallop";
    wheels.loop = true;
    // The field is looked up by name in the type's description, so the test reads isPlaying both
    // this way and through the method.
    const FieldInfo* isPlaying = TypeOf<AudioSource>().FindField("isPlaying");
    ASSERT_NE(isPlaying, nullptr);

    struct Case {
        const char* what;
        std::function<void()> off, on;
    };
    // The three cases silence the source in different ways: through the component, through its own
    // object and through a parent, where the source's own object is never switched off itself.
    const Case cases[] = {
        {"source switched off", [&] { wheels.SetEnabled(false); }, [&] { wheels.SetEnabled(true); }},
        {"its object hidden", [&] { wheels.gameObject().SetActive(false); },
         [&] { wheels.gameObject().SetActive(true); }},
        {"a parent hidden", [&] { cart.SetActive(false); }, [&] { cart.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stopped.clear();
        wheels.Play();
        EXPECT_EQ(ToJson(isPlaying->get(&wheels)), true);
        c.off();
        EXPECT_FALSE(wheels.isPlaying());
        EXPECT_EQ(stopped, (std::vector<std::string>{"gallop"}));
        c.on();
        EXPECT_FALSE(wheels.isPlaying()) << "showing it again does not resume the clip";
        wheels.Play();
        // The first of the two plays starts a silent source and stops nothing. The second stops
        // the running loop before starting it again, which with the stop from c.off() makes two.
        wheels.Play();
        EXPECT_EQ(stopped.size(), 2u) << "playing a loop again restarts it rather than adding a second";
        wheels.Stop();
    }
    // A failed set returns its reason as text, and trying to write the field changes nothing.
    EXPECT_EQ(isPlaying->set(&wheels, true), "isPlaying can only be read");

    // A source that cannot be heard does not start.
    cart.SetActive(false);
    // Only the parent is hidden. The source is still enabled, so Play has to take the whole chain
    // of parents into account.
    wheels.Play();
    EXPECT_FALSE(wheels.isPlaying());
}

TEST_F(AudioTest, AClipThatDoesNotLoopPlaysForItsLength) {
    ASSERT_TRUE(SoundLibrary::Has("success"));
    const double length = SoundLibrary::Length("success");
    // The expected length is the number of rendered samples divided by the sample rate.
    EXPECT_NEAR(length, double(SoundBank::Render("success").size()) / SoundBank::kRate, 1e-4);
    EXPECT_FALSE(SoundLibrary::Has("../sounds/click")) << "a clip is a plain name";
    auto& source = engine.CreateObject("Button").AddComponent<AudioSource>();
    source.clip = "success";
    source.Play();
    // Two steps of 0.6 lengths each end at 1.2 lengths, so the clip is still playing after the
    // first and over after the second. The time scale is 0 for the second step, which would never
    // end the clip if its time were scaled.
    engine.Step(length * 0.6);
    EXPECT_TRUE(source.isPlaying());
    engine.SetTimeScale(0);  // sound goes on in real time
    engine.Step(length * 0.6);
    EXPECT_FALSE(source.isPlaying());

    source.clip = "no-such-clip";  // without a file its length is unknown: playing until stopped
    source.Play();
    Frames(8);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot("click");
    EXPECT_FALSE(source.isPlaying()) << "one-shots do not count";
}

TEST_F(AudioTest, AClipWithASoundFilePlaysForTheFilesLength) {
    // Half a second of 16-bit mono at 8000 Hz: a RIFF header, a format chunk, the data's size.
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("quill-sounds-{}", ::getpid());
    std::filesystem::create_directories(dir);
    // Writes the lowest byte first, as WAV files require: 8000 is 0x1F40, so two bytes of it come
    // out as 0x40 and then 0x1F.
    const auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
        return s;
    };
    // This is a count of bytes, not samples: 4000 samples of two bytes each last half a second at
    // 8000 Hz.
    const std::uint32_t data = 8000;
    // The RIFF size leaves out its own first 8 bytes, so it is the 36 remaining header bytes plus
    // the data. The stream is a temporary that closes at the end of the statement, which puts the
    // whole file on disk before the library looks for it.
    std::ofstream(dir / "bark.wav", std::ios::binary)
        << "RIFF" << le(36 + data, 4) << "WAVEfmt " << le(16, 4) << le(1, 2) << le(1, 2) << le(8000, 4) << le(16000, 4)
        << le(2, 2) << le(16, 2) << "data" << le(data, 4) << std::string(data, '\0');
    // The sound directory is shared by the whole process, so the old one is kept and put back
    // before the temporary one is removed.
    const auto before = SoundLibrary::Directory();
    SoundLibrary::SetDirectory(dir);
    EXPECT_TRUE(SoundLibrary::Has("bark"));
    EXPECT_NEAR(SoundLibrary::Length("bark"), 0.5, 1e-6);
    EXPECT_TRUE(SoundLibrary::Has("click")) << "the clips the game makes need no file";
    SoundLibrary::SetDirectory(before);
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, PlaysAreTracedWithTheirVolumeAndHeardAtTheSourcesVolume) {
    struct Heard {
        std::string clip;
        float volume;
        std::uint64_t owner;
    };
    std::vector<Heard> heard;
    AudioSource::output = [&](const std::string& clip, float volume, bool, std::uint64_t owner) {
        heard.push_back({clip, volume, owner});
    };
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = "music";
    source.volume = 0.8f;
    // The expected volumes below do not contain this factor. The one-shot is 0.5 * 0.8 = 0.4 both
    // in the trace and at the output; with the listener volume included it would be 0.2.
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
    // The mixer applies the listener volume as it mixes, so a loop already playing falls
    // silent when sound is switched off.
    EXPECT_NEAR(heard[0].volume, 0.4f, 1e-6f);
    EXPECT_NEAR(heard[1].volume, 0.8f, 1e-6f);

    // Switched off, nothing plays; muted, it is traced but not heard.
    trace.clear();
    // A one-shot is refused both when the component is disabled and when its object is hidden.
    // Each is undone before the next check, so each is tested alone.
    source.SetEnabled(false);
    source.PlayOneShot("hit");
    source.SetEnabled(true);
    source.gameObject().SetActive(false);
    source.PlayOneShot("hit");
    EXPECT_TRUE(TraceOf("audio").empty());
    source.gameObject().SetActive(true);
    source.mute = true;
    source.PlayOneShot("hit");
    // The trace was emptied above but the heard list was not. One new trace entry and still just
    // the two earlier sounds show that muting cuts off the output alone.
    EXPECT_EQ(TraceOf("audio").size(), 1u);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace quill::test
