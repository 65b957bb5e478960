#include "app/Runner.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quill {
namespace {

// Plays scenario text through the command-line entry point, with the real scenes.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("quill-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(QUILL_TEST_DATA) / "app/fixtures/runner_ui.json",
                                   dir / "runner_ui.json");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Play(const std::string& text) {
        const auto file = dir / "case.scn";
        std::ofstream(file) << text;
        ::testing::internal::CaptureStderr();
        const int rc = RunScenarioFiles({file}, {}, QUILL_SOURCE_SCENES, dir / "trace.jsonl", 60);
        stderrText = ::testing::internal::GetCapturedStderr();
        return rc;
    }
    std::vector<nlohmann::json> Trace() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir;
    std::string stderrText;
};

TEST_F(RunnerTest, TraceEntriesCarryFrameTimeAndKind) {
    ASSERT_EQ(Play("start\nframes 3\nprefs int Coins 7\nexpect prefs Coins == 7\n"), 0) << stderrText;
    bool sawScene = false, sawPrefs = false, sawExpect = false;
    for (auto& e : Trace()) {
        ASSERT_TRUE(e.contains("frame") && e.contains("time") && e.contains("kind")) << e.dump();
        if (e["kind"] == "scene") sawScene = e["name"] == "MainMenu";
        if (e["kind"] == "prefs") {
            sawPrefs = true;
            EXPECT_EQ(e["op"], "set");
            EXPECT_EQ(e["key"], "Coins");
            EXPECT_EQ(e["type"], "int");
            EXPECT_EQ(e["value"], 7);
            EXPECT_EQ(e["frame"], 3);
            EXPECT_NEAR(e["time"].get<double>(), 3.0 / 60, 1e-9);
        }
        if (e["kind"] == "expect") {
            sawExpect = true;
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
    EXPECT_EQ(Play("start\nload NoSuchScene\nexpect prefs Coins == 1\n"), 2);
    EXPECT_NE(stderrText.find("case.scn:2: no scene 'NoSuchScene'"), std::string::npos) << stderrText;
    EXPECT_EQ(Play("frames 1\n"), 2);  // nothing runs before `start`
    EXPECT_EQ(Play("start\nwait until scene == FreeMode max 0.5\n"), 1);
}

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
    bool dumped = false;
    for (auto& e : Trace())
        if (e["kind"] == "dump") {
            dumped = true;
            EXPECT_EQ(e["value"]["name"], "Second");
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

}  // namespace
}  // namespace quill
