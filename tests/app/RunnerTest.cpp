/*
 * Plays short scenario texts through RunScenarioFiles or, a step at a time, through ScenarioPlay,
 * and checks the exit code, the two output streams and the JSON trace. The fixture writes each
 * text to one fixed file in a folder of the test's own, runs it there and keeps the captured
 * output until the next run, so the checks after a run speak of the latest one. Small components
 * put into a scene of JSON text give the scenarios something to call, click and read back.
 * Expected messages carry the scenario's line numbers, so a line added to a script shifts those of
 * the lines below it.
 */
#include "app/Runner.h"

#include <fstream>

#include <fmt/format.h>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/TypeBuilder.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/PreferencesStore.h"

namespace quill {

// Test helpers the scenarios below reach through the declaration table.
struct ProbeEntry {
    std::string name;
    bool isCart = false;
    int fare = 0;
    // The quoted names are the keys of the records in kProbeScene and the last part of addresses
    // such as `entries[1].fare`, so renaming one means changing the scene and the scripts too.
    static void DeclareRecord(RecordBuilder<ProbeEntry>& d) {
        d.Name("ProbeEntry")
            .Field("name", &ProbeEntry::name)
            .Field("isCart", &ProbeEntry::isCart)
            .Field("fare", &ProbeEntry::fare);
    }
};

// Each method leaves something a scenario can read back afterwards: a counter, a number, a flag,
// the volume or a log line.
class RunnerProbe : public Component {
public:
    // Filled from the scene's JSON in the order written there: `entries[0]` is "a" with fare 3 and
    // `entries[1]` is "b" with fare 4.
    std::vector<ProbeEntry> entries;
    int clicks = 0, accepts = 0, roll = 0;
    bool opened = false;
    void Count() { ++clicks; }
    void Accept() { ++accepts; }
    // Replaces the last number instead of adding to it, so a script must check after each call.
    // The bounds have to equal those of the draws in TheRandomSeedReachesTheGameAndRepeats, or the
    // numbers differ for the same seed.
    void Roll() { roll = Random::Range(0, 1000000); }
    void Mute() { Engine::Get().listenerVolume = 0; }
    // Keeps the result of the latest call, which is how a script sees `url fail on` (false) and
    // `url fail off` (true).
    void Open() { opened = Application::OpenURL("https://example.org/more"); }
    void Say() { Debug::Log("probe says hello"); }
    static void Declare(TypeBuilder<RunnerProbe>& d) {
        // Scenes and scripts use these strings: the button's "RunnerProbe.Count" and `call
        // #RunnerProbe.Roll` both name a method given here.
        d.Field("entries", &RunnerProbe::entries)
            .Field("clicks", &RunnerProbe::clicks)
            .Field("accepts", &RunnerProbe::accepts)
            .Field("roll", &RunnerProbe::roll)
            .Field("opened", &RunnerProbe::opened)
            .Method("Count", &RunnerProbe::Count)
            .Method("Accept", &RunnerProbe::Accept)
            .Method("Roll", &RunnerProbe::Roll)
            .Method("Mute", &RunnerProbe::Mute)
            .Method("Open", &RunnerProbe::Open)
            .Method("Say", &RunnerProbe::Say);
    }
};
QUILL_COMPONENT(RunnerProbe)

// Keeps its object on the ground (y = 0) every frame, as the horse controls do.
class GroundHolder : public Component {
public:
    // Puts back y alone and leaves x and z, so a move to (3, 5, 0) can get no further than (3, 0,
    // 0), 5 short of its goal.
    void Update() override {
        glm::vec3 p = gameObject().transform().position();
        p.y = 0;
        gameObject().transform().SetPosition(p);
    }
    // Nothing to declare: the scripts reach this object through its position, not through fields
    // of the component.
    static void Declare(TypeBuilder<GroundHolder>&) {}
};
QUILL_COMPONENT(GroundHolder)

namespace {

// A button under a full-screen gate, a probe with a list of records, a sound and a text, and a
// mover held on the ground.
constexpr const char* kProbeScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Probe", "call": "RunnerProbe.Count"}]}]},
    {"name": "Gate", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Probe", "call": "RunnerProbe.Accept"}]}]}]},
  {"name": "Probe", "tag": "Player", "components": [
    {"type": "RunnerProbe", "entries": [{"name": "a", "fare": 3}, {"name": "b", "fare": 4}]},
    {"type": "AudioSource", "clip": "tick"}, {"type": "Text", "text": "hello"}]},
  {"name": "Horse", "components": [{"type": "GroundHolder"}]}
]})";

// Plays scenario text through the command-line entry point, with the real scenes.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of one run in separate folders, and the seed is a
        // further part of the name.
        dir = std::filesystem::temp_directory_path() /
              ("quill-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut off before TearDown may have left files under the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The scripts load this file and probe.json by bare name, and case.scn is written to the
        // same folder.
        std::filesystem::copy_file(std::filesystem::path(QUILL_TEST_DATA) / "app/fixtures/runner_ui.json",
                                   dir / "runner_ui.json");
        // The unnamed stream is closed at the end of the statement, so the scene is complete on
        // disk before a scenario loads it.
        std::ofstream(dir / "probe.json") << kProbeScene;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the text as a scenario file and returns the exit code: 0 when all held, 1 when an
    // expectation failed, 2 when a line could not be carried out. Tests that need a broken start
    // pass their own scene folder.
    int Play(const std::string& text, const std::filesystem::path& data = {},
             const std::filesystem::path& scenes = QUILL_SOURCE_SCENES) {
        // The fixed name is what lets tests expect messages that begin with "case.scn:" and a line
        // number.
        const auto file = dir / "case.scn";
        std::ofstream(file) << text;
        // Without this, Trace() could return the entries of an earlier Play when the new one
        // writes none.
        std::filesystem::remove(dir / "trace.jsonl");
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // The 60 is the frame rate a scenario begins with: three frames make 3/60 = 0.05 s.
        const int rc = RunScenarioFiles({file}, data, scenes, dir / "trace.jsonl", 60);
        // Both captures have to end before the function returns, as GoogleTest allows one capture
        // of a stream at a time and the next Play starts new ones.
        stdoutText = ::testing::internal::GetCapturedStdout();
        stderrText = ::testing::internal::GetCapturedStderr();
        return rc;
    }
    // Finds the text anywhere in the output, so a test can give just the start of a line, such as
    // "case.scn:5:".
    bool Said(const std::string& fragment) const { return stderrText.find(fragment) != std::string::npos; }
    // Reads one JSON value a line. A missing file gives an empty list, so a test that loops over
    // the entries also needs a check that it met the one it wanted; a malformed line throws and
    // fails the test.
    std::vector<nlohmann::json> Trace() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir;
    std::string stderrText, stdoutText;
};

// A scenario's lines reach standard error with their control characters escaped: a value or a
// word of the file cannot clear the terminal or hide the rest of the line.
TEST_F(RunnerTest, ErrorLinesEscapeControlCharacters) {
    struct Case {
        // `escaped` is the readable form the message must show, with a backslash and letters in
        // place of the raw byte.
        std::string text, escaped;
    };
    const std::vector<Case> cases{
        {"start\nload Odd\x1b\x07Scene\n", "Odd\\x1b\\x07Scene"},
        {"start\nfr\vames 3\x1d\n", "fr\\vames"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Play(c.text), 0);
        // The newline that ends each line is the one control character let through. The cast
        // matters where char is signed: bytes from 0x80 up would be negative and fail the
        // comparison.
        for (char ch : stderrText)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n')
                << "raw byte " << int(ch) << " in " << stderrText;
        EXPECT_TRUE(Said(c.escaped)) << stderrText;
    }
}

TEST_F(RunnerTest, TraceEntriesCarryFrameTimeAndKind) {
    ASSERT_EQ(Play("start\nframes 3\nprefs int Coins 7\nexpect prefs Coins == 7\n"), 0) << stderrText;
    // These flags make the test fail when a kind of entry is absent, since the loop alone would
    // pass on an empty trace.
    bool sawScene = false, sawPrefs = false, sawExpect = false;
    for (auto& e : Trace()) {
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("kind")) << e.dump();
        if (e["kind"] == "scene") sawScene = e["name"] == "MainMenu";
        // The menu's own writes at its start are traced too; this test looks at the scenario's.
        if (e["kind"] == "prefs" && e["key"] == "Coins") {
            sawPrefs = true;
            EXPECT_EQ(e["op"], "set");
            EXPECT_EQ(e["type"], "int");
            EXPECT_EQ(e["value"], 7);
            // The write follows `frames 3`, so it carries frame 3 and the time 3/60 s.
            EXPECT_EQ(e["frame"], 3);
            EXPECT_NEAR(e["time"].get<double>(), 3.0 / 60, 1e-9);
        }
        if (e["kind"] == "expect") {
            sawExpect = true;
            // The line number is that of the scenario file, counted from 1 with `start` as the
            // first.
            EXPECT_EQ(e["line"], 4);
            EXPECT_EQ(e["ok"], true);
        }
    }
    EXPECT_TRUE(sawScene && sawPrefs && sawExpect);
}

TEST_F(RunnerTest, ExitCodesTellPassedFailedAndUnreadable) {
    EXPECT_EQ(Play("start\nexpect scene == MainMenu\n"), 0);
    // A failed expectation does not stop the scenario: both failures are reported.
    EXPECT_EQ(Play("start\nexpect prefs Coins == 1\nexpect scene == FreeMode\n"), 1);
    EXPECT_NE(stderrText.find("case.scn:2: expected prefs Coins == 1, found 0"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("case.scn:3: expected scene == FreeMode, found scene MainMenu"), std::string::npos);
    // The unknown scene stops the scenario at its second line, so the result is 2 and not the 1
    // that the unmet expectation after it would give.
    EXPECT_EQ(Play("start\nload NoSuchScene\nexpect prefs Coins == 1\n"), 2);
    EXPECT_NE(stderrText.find("case.scn:2: no scene 'NoSuchScene'"), std::string::npos) << stderrText;
    EXPECT_EQ(Play("frames 1\n"), 2);  // nothing runs before `start`
    // Running out of time counts as a failed expectation, hence 1 and not 2.
    EXPECT_EQ(Play("start\nwait until scene == FreeMode max 0.5\n"), 1);
}

// The order of the script matters. The same click is made twice: while Second is inactive it sends
// nothing, and once Second is active it sends "Failed_Level4". The number at the end follows the
// counter, so setting levelIndex to 9 makes First send "Start_Level9".
TEST_F(RunnerTest, AddressesReachButtonsChildrenAndProperties) {
    // One frame lets the menu's analytics check complete, so level events are sent.
    const int rc = Play(R"(start
frames 1
load "runner_ui.json"
expect @LevelEventProbe.Send("Failed_Level") == /Canvas/Panel[1]
expect /Canvas/Panel[1]>#Text.text == "Go"
expect /Canvas/Panel/Second.shown == false
expect /Canvas/Panel/Second.alpha ~= 0.5
expect /Canvas/Panel/Second/Label.text == "Go"
expect #Button.interactable == true
expect /Canvas/Panel[7] == none
click @LevelEventProbe.Send("Failed_Level")
expect no event "Failed_Level4"
set /Canvas/Panel/Second.active true
click @LevelEventProbe.Send("Failed_Level")
expect event "Failed_Level4"
set /Counter.levelIndex 9
click /Canvas/Panel/First
expect event "Start_Level9"
dump /Canvas/Panel/Second
)");
    EXPECT_EQ(rc, 0) << stderrText;
    // Guards against a trace without a dump entry, which the loop would pass over in silence.
    bool dumped = false;
    for (auto& e : Trace())
        if (e["kind"] == "dump") {
            dumped = true;
            EXPECT_EQ(e["value"]["name"], "Second");
            // Index 2 is the button's place among Second's components, so a component put before
            // it in runner_ui.json changes this line.
            EXPECT_EQ(e["value"]["components"][2]["type"], "Button");
        }
    EXPECT_TRUE(dumped);
}

TEST_F(RunnerTest, PointerRoutingPressesTheButtonUnderIt) {
    // First sits 200 reference units left of the centre of a 1280 x 720 screen.
    EXPECT_EQ(Play(R"(start
frames 1
load "runner_ui.json"
pointer down 440 360
pointer up 440 360
expect event "Start_Level4"
clear events
pointer down 440 360
pointer up 900 360
expect no event "Start_Level4"
)"),
              0)
        << stderrText;
}

TEST_F(RunnerTest, StaticFieldsAreReachedByTypeWithOrWithoutAnInstance) {
    // The static flag is false at the start, and the first frame turns it true. After probe.json
    // is loaded there is no InitWithDefault object left, yet the field can still be set by type
    // name, and `restart` puts it back to false. The ad manager, in contrast, is still there after
    // the load.
    EXPECT_EQ(Play(R"(start
expect InitWithDefault::IsfirebaseEnaable == false
frames 1
expect InitWithDefault::IsfirebaseEnaable == true
set InitWithDefault::IsfirebaseEnaable false
expect InitWithDefault::IsfirebaseEnaable == false
expect MaxSDKManager::instance == #MaxSDKManager
expect MaxSDKManager::instance.enabled == true
load "probe.json"
expect MaxSDKManager::instance == #MaxSDKManager
expect #InitWithDefault == none
set InitWithDefault::IsfirebaseEnaable true
expect InitWithDefault::IsfirebaseEnaable == true
restart
expect InitWithDefault::IsfirebaseEnaable == false
)"),
              0)
        << stderrText;
    struct Case {
        const char* line;
        const char* message;
    };
    // A line whose address or value is not usable ends the scenario with 2, even when it is an
    // `expect`: there is nothing to compare, so it is not a failed expectation.
    for (const Case& c : {
             Case{"set MaxSDKManager::instance none",
                  "case.scn:2: MaxSDKManager::instance: MaxSDKManager::instance is read-only"},
             Case{"set InitWithDefault::IsfirebaseEnaable 1",
                  "case.scn:2: InitWithDefault::IsfirebaseEnaable: expected true or false"},
             Case{"expect Nowhere::x == 1", "case.scn:2: unknown component type 'Nowhere'"},
             Case{"expect MaxSDKManager::MaxSdkKey == \"\"", "case.scn:2: MaxSDKManager::MaxSdkKey is not static"},
             Case{"expect MaxSDKManager::nothing == 1", "case.scn:2: MaxSDKManager has no static field 'nothing'"},
         }) {
        EXPECT_EQ(Play(std::string("start\n") + c.line + "\n"), 2) << c.line;
        EXPECT_TRUE(Said(c.message)) << c.line << "\n" << stderrText;
    }
}

TEST_F(RunnerTest, KillsWritesTheKillCounterOrSaysItIsMissing) {
    // Nothing in these tests declares KillCounter, so the check at run time lets the test hold
    // whether or not the program has that component.
    if (ComponentType::Find("KillCounter")) {
        EXPECT_EQ(Play("start\nkills 3\nexpect KillCounter::kills == 3\n"), 0) << stderrText;
    } else {
        EXPECT_EQ(Play("start\nkills 3\n"), 2);
        EXPECT_TRUE(Said("case.scn:2: `kills` writes KillCounter::kills")) << stderrText;
    }
}

TEST_F(RunnerTest, TheRandomSeedReachesTheGameAndRepeats) {
    Random::InitState(5);
    // The two draws are made in the order written, so `first` is the first number after the seed.
    // They are taken before Play, which runs the game in the same process.
    const int first = Random::Range(0, 1000000), second = Random::Range(0, 1000000);
    // The seed is set after the load and right before the rolls, so numbers drawn while the scene
    // starts do not shift the sequence.
    const std::string script = fmt::format(R"(start
load "probe.json"
random seed 5
call #RunnerProbe.Roll
expect #RunnerProbe.roll == {}
call #RunnerProbe.Roll
expect #RunnerProbe.roll == {}
)",
                                           first, second);
    EXPECT_EQ(Play(script), 0) << stderrText;
    // A launch starts the source from the seed again.
    EXPECT_EQ(Play(fmt::format("random seed 5\nstart\nrestart\nload \"probe.json\"\ncall #RunnerProbe.Roll\n"
                               "expect #RunnerProbe.roll == {}\n",
                               [] {
                                   // Seeds anew, since the draws above have moved the source on.
                                   // The result is the very first number after seed 5, so the test
                                   // also needs nothing else to draw between the restart and Roll.
                                   Random::InitState(5);
                                   return Random::Range(0, 1000000);
                               }())),
              0)
        << stderrText;
}

TEST_F(RunnerTest, NewAddressFormsReadAndWrite) {
    // A component's address also reaches its neighbours on the same object: `#RunnerProbe.text` is
    // answered by the Text. Setting one field of a record keeps the others, so fare stays 4 after
    // isCart changes. The tolerance applies to each coordinate: (1.2, 2.2, 3) is about 0.28 away
    // from (1, 2, 3), but no coordinate is off by more than 0.25.
    EXPECT_EQ(Play(R"(start
load "probe.json"
expect $Player == /Probe
expect $Nobody == none
expect #RunnerProbe.text == "hello"
expect #RunnerProbe.clip == "tick"
expect #AudioSource.text == "hello"
expect #RunnerProbe.entries[1].fare == 4
set #RunnerProbe.entries[1].isCart true
set #RunnerProbe.entries[0].fare 9
expect #RunnerProbe.entries[1].isCart == true
expect #RunnerProbe.entries[1].fare == 4
expect #RunnerProbe.entries[0].fare == 9
expect #RunnerProbe.entries[0].isCart == false
expect #RunnerProbe.entries[0].name == "a"
place /Probe at (1, 2, 3)
expect /Probe.position ~= (1.0004, 2, 3)
expect /Probe.position ~= (1.2, 2.2, 3) within 0.25
expect /Probe.position ~= $Player.position
set $Player.position (0, 0, 0)
expect /Probe.position == /Canvas/Play.localPosition
expect /Probe.position.x == 0
set /Probe.position.y 2.5
expect /Probe.position == (0, 2.5, 0)
expect /Canvas/Play>#RectTransform.anchoredPosition.x == -200
)"),
              0)
        << stderrText;
    // Without `within`, a difference of 0.0004 passes above while 0.01 fails here. The second line
    // is off by 0.5, which is more than its 0.25.
    EXPECT_EQ(Play("start\nload \"probe.json\"\nplace /Probe at (1, 2, 3)\nexpect /Probe.position ~= (1, 2.01, 3)\n"
                   "expect /Probe.position ~= (1, 2, 3.5) within 0.25\n"),
              1);
    EXPECT_TRUE(Said("case.scn:4: expected /Probe.position ~= (1, 2.01, 3), found (1, 2, 3)")) << stderrText;
    EXPECT_TRUE(Said("case.scn:5:")) << stderrText;
    // The whole number is checked when the field is written, and the message names both the
    // entry's index and the field.
    EXPECT_EQ(Play("start\nload \"probe.json\"\nset #RunnerProbe.entries[0].fare \"x\"\n"), 2);
    EXPECT_TRUE(Said("case.scn:3: #RunnerProbe.entries[0].fare: entry 0: fare: expected a whole number")) << stderrText;
    EXPECT_EQ(Play("start\nload \"probe.json\"\nexpect /Probe.position.w == 0\n"), 2);
    EXPECT_TRUE(Said("case.scn:3: a vector3 has no 'w'")) << stderrText;
}

TEST_F(RunnerTest, ClickTapsTheCentreSoACoverTakesTheTap) {
    // Gate fills the screen and comes after Play in the canvas, so the first tap reaches it:
    // accepts 1, clicks 0. With Gate inactive the tap reaches Play. Clicking a Play that is not
    // interactable or not active leaves the count at 1 and is no error, as the exit code stays 0.
    EXPECT_EQ(Play(R"(start
load "probe.json"
click /Canvas/Play
expect #RunnerProbe.accepts == 1
expect #RunnerProbe.clicks == 0
set /Canvas/Gate.active false
click /Canvas/Play
expect #RunnerProbe.clicks == 1
set /Canvas/Play>#Button.interactable false
click /Canvas/Play
set /Canvas/Play.active false
click /Canvas/Play
expect #RunnerProbe.clicks == 1
)"),
              0)
        << stderrText;
}

TEST_F(RunnerTest, SoundsVolumeUrlsAndLogLines) {
    // The `expect no audio` and `expect no log` lines before each call show that the later match
    // comes from that call. After `clear` the same name counts as not found again.
    EXPECT_EQ(Play(R"(start
load "probe.json"
expect no audio "tick"
call #AudioSource.Play
expect audio "tick"
expect no audio "step"
clear audio
expect no audio "tick"
expect volume == 1
call #RunnerProbe.Mute
expect volume ~= 0
expect volume < 0.5
url fail on
call #RunnerProbe.Open
expect #RunnerProbe.opened == false
url fail off
call #RunnerProbe.Open
expect #RunnerProbe.opened == true
expect url "https://example.org/more"
expect no log "probe says hello"
call #RunnerProbe.Say
expect log "probe says hello"
clear log
expect no log "probe says hello"
prefs string Name "Ann Lee"
expect prefs Name matches "A[a-z]+ L.*"
expect prefs Missing matches ""
)"),
              0)
        << stderrText;
    EXPECT_EQ(
        Play("start\nload \"probe.json\"\ncall #AudioSource.Play\nexpect no audio \"tick\"\nexpect audio \"step\"\n"
             "call #RunnerProbe.Say\nexpect no log \"probe says hello\"\nexpect volume == 0\n"
             "prefs string Name \"Bo\"\nexpect prefs Name matches \"A.*\"\n"),
        1);
    for (const char* line : {"case.scn:4: expected no audio \"tick\", found it was played",
                             "case.scn:5: expected audio \"step\", found only \"tick\"",
                             "case.scn:7: expected no log line \"probe says hello\", found it was written",
                             "case.scn:8: expected volume == 0, found volume 1",
                             "case.scn:10: expected prefs Name matches \"A.*\", found \"Bo\""})
        EXPECT_TRUE(Said(line)) << line << "\n" << stderrText;
}

TEST_F(RunnerTest, AdsClickNeedsAnAdOnScreen) {
    // A command with nothing to act on ends the scenario with 2, as an unknown scene does.
    EXPECT_EQ(Play("start\nads click interstitial\n"), 2);
    EXPECT_TRUE(Said("case.scn:2: no interstitial ad is on screen to click")) << stderrText;
}

TEST_F(RunnerTest, AMoveHeldBackByItsOwnMotionEndsAndSaysSo) {
    // The horse is held at y = 0 and cannot arrive, so the move has to end by itself. That gives a
    // note on standard output and not a failure: the exit code is 0. The probe is not held and
    // arrives exactly.
    EXPECT_EQ(Play(R"(start
load "probe.json"
move /Horse to (3, 5, 0) speed 20
expect /Horse.position ~= (3, 0, 0) within 0.05
move /Probe to (0, 4, 0)
expect /Probe.position == (0, 4, 0)
)"),
              0)
        << stderrText;
    EXPECT_NE(stdoutText.find("case.scn:3: /Horse stopped 5 from where it was moved to"), std::string::npos)
        << stdoutText;
    // The moves end within seconds of game time, not after an hour.
    double last = 0;
    // The largest time in the trace stands for how long the game ran, in game time and not in real
    // time.
    for (auto& e : Trace()) last = std::max(last, e["time"].get<double>());
    EXPECT_LT(last, 5.0);
}

// A scenario stepped a frame at a time, as the window and the page play it, steps exactly one
// frame a step, prints each line in the step it happens in, and ends with the exit code, trace
// and frame count of the same file played to its end at once.
TEST_F(RunnerTest, SteppedPlayTakesOneFrameAStepAndEndsAsRunDoes) {
    struct Case {
        std::string text;
        int exit;
        // Worked out by hand from the script. At 60 frames a second, `frames 3` and `wait 0.05`
        // make 3 + 3 = 6; at 30, 0.1 s, 0.2 s and `frames 2` make 3 + 6 + 2 = 11.
        int frames;
        std::string line = {};  // a line printed on standard error ...
        int printedBy = 0;      // ... in the step that steps this frame (0: after the last one)
    };
    const std::vector<Case> cases{
        {"start\nframes 3\nwait 0.05\nexpect prefs Coins == 0\n", 0, 6},
        // `wait until` gives up after its limit at the frame rate of the time.
        {"start\nfps 30\nwait 0.1\nwait until scene == FreeMode max 0.2\nframes 2\n", 1, 11},
        {"start\nload \"probe.json\"\nmove /Probe to (0, 1, 0)\nexpect /Probe.position == (0, 1, 0)\n", 0, 6},
        {"start\nframes 5\nexpect prefs Coins == 1\nframes 5\n", 1, 10, "case.scn:3: expected prefs Coins == 1", 6},
        {"start\nframes 2\nload NoSuchScene\nframes 5\n", 2, 2, "case.scn:3: no scene 'NoSuchScene'", 0},
        {"start\nframes 4\nexpect prefs Coins == 1\n", 1, 4, "case.scn:3: expected prefs Coins == 1", 0},
    };
    const auto file = dir / "case.scn";
    for (const Case& c : cases) {
        // Counted by the callback that runs once a frame, so both ways of playing are measured
        // alike.
        int ranFrames = 0;
        std::ofstream(file) << c.text;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int ran =
            RunScenarioFiles({file}, {}, QUILL_SOURCE_SCENES, dir / "run.jsonl", 60, [&](Session&) { ++ranFrames; });
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ran, c.exit) << c.text;
        EXPECT_EQ(ranFrames, c.frames) << c.text;

        std::filesystem::remove(dir / "stepped.jsonl");
        // No case expects -1, so a line that is never printed fails the comparison below.
        int frames = 0, printedBy = -1;
        {
            // The play lives in a block of its own so that it is gone before its trace is read
            // back and compared.
            ScenarioPlay play(file, {}, QUILL_SOURCE_SCENES, dir / "stepped.jsonl", 60, [&](Session&) { ++frames; });
            for (int steps = 0;; ++steps) {
                // Turns a play that does not end into a failure instead of a hang.
                ASSERT_LT(steps, 1000) << c.text;
                ::testing::internal::CaptureStderr();
                const bool more = play.Step();
                const std::string said = ::testing::internal::GetCapturedStderr();
                // The step that returns false runs no frame, so a line printed there is recorded
                // as 0. In the fourth case the expectation follows five frames and is printed by
                // the step that runs the sixth.
                if (!c.line.empty() && said.find(c.line) != std::string::npos) printedBy = more ? frames : 0;
                if (!more) break;
                ASSERT_EQ(frames, steps + 1) << "one frame a step: " << c.text;
            }
            // A further step after the end must change nothing and still say that the play is
            // over.
            EXPECT_FALSE(play.Step());
            EXPECT_EQ(play.result(), c.exit) << c.text;
            EXPECT_NE(play.session(), nullptr) << "the session stays for its last picture";
        }
        EXPECT_EQ(frames, c.frames) << c.text;
        if (!c.line.empty()) {
            EXPECT_EQ(printedBy, c.printedBy) << c.text;
        }
        std::ifstream runTrace(dir / "run.jsonl"), steppedTrace(dir / "stepped.jsonl");
        std::stringstream a, b;
        a << runTrace.rdbuf();
        b << steppedTrace.rdbuf();
        EXPECT_EQ(a.str(), b.str()) << c.text;
        // Two empty traces would be equal too, so one known entry has to be present.
        EXPECT_NE(a.str().find("\"kind\":\"scene\""), std::string::npos);
    }
}

TEST_F(RunnerTest, AStartWithoutAUsableSceneFolderEndsWithItsReason) {
    const auto scenes = dir / "scenes";
    // Builds the folder anew for each case, so no file of the case before can let a start succeed.
    auto copyScenes = [&](const std::string& menu, const std::string& list) {
        std::filesystem::remove_all(scenes);
        std::filesystem::create_directories(scenes);
        std::ofstream(scenes / "MainMenu.json") << menu;
        std::ofstream(scenes / "scenes.json") << list;
    };
    struct Case {
        const char* menu;
        const char* list;
        std::string message;
    };
    // The cases keep pointers into this string, so it has to outlive the loop.
    const std::string list = R"({"scenes": ["MainMenu"]})";
    // Where the reason comes from the JSON parser, just the file and line are expected, so its
    // wording may change. The other cases give more of the text.
    for (const Case& c : {
             Case{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", list.c_str(),
                  "case.scn:1: the app could not start: the first scene 'MainMenu' could not be loaded: " +
                      (scenes / "MainMenu.json").string() + ":1: unknown component type 'Nope'"},
             Case{R"({"objects": [)", list.c_str(), (scenes / "MainMenu.json").string() + ":1: "},
             Case{"{}", R"({"scenes": []})", (scenes / "scenes.json").string() + ":1: the scene list is empty"},
             Case{"{}", R"({"scenes": 3})", (scenes / "scenes.json").string() + ":1: expected {\"scenes\""},
         }) {
        copyScenes(c.menu, c.list);
        EXPECT_EQ(Play("start\nframes 1\n", {}, scenes), 2) << c.message;
        EXPECT_TRUE(Said(c.message)) << c.message << "\n" << stderrText;
    }
    // The folder does not exist at all, and the message names the scene list, the file that was
    // looked for in it.
    EXPECT_EQ(Play("start\n", {}, dir / "no-such-folder"), 2);
    EXPECT_TRUE(Said("case.scn:1: the app could not start: " + (dir / "no-such-folder/scenes.json").string() +
                     ": no such file"))
        << stderrText;
    // An empty but well-formed first scene starts.
    copyScenes("{\"objects\": []}", list);
    EXPECT_EQ(Play("start\nframes 1\n", {}, scenes), 0) << stderrText;
}

TEST_F(RunnerTest, NoNameOrStoredTextEndsTheProgram) {
    // At 300 characters the name is over the 255 that common file systems allow, so looking for
    // the file can fail with an error other than "not found".
    const std::string longName(300, 'x');
    struct Case {
        std::string line;
        std::string message;
    };
    for (const Case& c : {Case{"load \"" + longName + ".json\"", "case.scn:2: no scene file"},
                          Case{"load " + longName, "case.scn:2: no scene '" + longName + "'"},
                          Case{"spawn " + longName, "case.scn:2: no prefab '" + longName + "'"}}) {
        EXPECT_EQ(Play("start\n" + c.line + "\n"), 2) << c.line.substr(0, 20);
        EXPECT_TRUE(Said(c.message)) << stderrText;
    }
    const auto data = dir / "data";
    // Stores the text in the folder passed to Play below, so it is there before the scenario
    // begins. The byte 0xff cannot occur in UTF-8. The literal is split because B is a hex digit
    // and would be read as part of the escape.
    PreferencesStore::Open(data / "prefs.sqlite", [](std::string_view) {})
        ->SetString("Name",
                    "A\xff"
                    "B");
    // There is no `start` here, and still the result is 1 and not 2: expectations on prefs can be
    // checked before the app is launched.
    EXPECT_EQ(
        Play("expect prefs Name == \"x\"\nexpect prefs Name matches \"x\"\nexpect prefs Name matches \"A.B\"\n", data),
        1);
    // The three bytes are the UTF-8 form of U+FFFD, the replacement character, which takes the
    // place of the bad byte in the message.
    EXPECT_TRUE(
        Said("case.scn:1: expected prefs Name == \"x\", found \"A\xEF\xBF\xBD"
             "B\""))
        << stderrText;
    EXPECT_TRUE(Said("case.scn:2: expected prefs Name matches \"x\"")) << stderrText;
    // "A.B" matches the stored text, bad byte included, so the third line leaves no message.
    EXPECT_FALSE(Said("case.scn:3:")) << stderrText;
}

}  // namespace
}  // namespace quill
