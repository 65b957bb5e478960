/*
 * Checks the survival care controller from its first frame to the end of a level: which horse and
 * displays it shows, when the countdown fails the level, and what a completion pays and unlocks.
 * Tests write the saved slot, level and coins first, build the controller with Controller() and
 * mostly let a frame run before looking, so that the start has acted on the saved values. One test
 * moves the saved values to a store on disk, because it kills a child process between two writes.
 */
#include "care/GameManagerSurvivalCare.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "care/CareFixture.h"
#include "care/Timer.h"
#include "platform/KilledBetweenWrites.h"
#include "platform/kits/traffic/RoadTrafficController.h"
#include "platform/ui/Ui.h"
#include "progress/SavedProgress.h"

namespace quill::test {
namespace {

using Care = CareTest;

// Each case: the chosen slot, the bought slots, whether the record is a cart level, and whether
// the chosen horse ends up shown.
struct SlotCase {
    int chosen;
    std::vector<int> bought;
    bool cart;
    bool shown;
};

class CareSlots : public CareTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(CareSlots, TheChosenHorseFollowsTheSlotOrderOfTheBoughtKeys) {
    const SlotCase& c = GetParam();
    PlayerPrefs::SetInt(SavedProgress::HorseIndex, c.chosen);
    for (int s : c.bought) PlayerPrefs::SetInt(SavedProgress::SlotKey(SavedProgress::HorseBought, s), 1);
    auto& gm = Controller();
    // Set between Controller() and the first frame, in time for the start to read it. No level is
    // saved in this test, so Level[0] is the one in use.
    gm.Level[0].isCart = c.cart;
    Frames(1, kFrame);
    EXPECT_EQ(horses[c.chosen]->activeSelf(), c.shown);
    EXPECT_EQ(horses[c.chosen]->transform().position(), glm::vec3(0, 0, 5));
}

INSTANTIATE_TEST_SUITE_P(Care, CareSlots,
                         ::testing::Values(SlotCase{0, {0}, false, true}, SlotCase{2, {0, 1, 2}, false, true},
                                           // Not bought itself, but shown again by a later bought slot.
                                           SlotCase{1, {0, 3}, false, true},
                                           // Not bought, and no bought slot after it.
                                           SlotCase{3, {0, 1}, false, false}, SlotCase{0, {0, 1, 2, 3}, true, false}));

struct LevelCase {
    int level;
    bool traffic, countdown, health;
};

class CareLevels : public CareTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CareLevels, EachLevelSwitchesTrafficCountdownAndDisplays) {
    const LevelCase& c = GetParam();
    PlayerPrefs::SetInt(SavedProgress::LevelIndexsurvival, c.level);
    auto& gm = Controller();
    // Switched off by hand, so the first frame has to turn on the component as well as its object;
    // on level 5 both stay off.
    auto& controller = gm.RoadTraffic->AddComponent<RoadTrafficController>();
    controller.SetEnabled(false);
    Frames(1, kFrame);
    EXPECT_EQ(gm.RoadTraffic->activeSelf(), c.traffic);
    EXPECT_EQ(controller.enabled(), c.traffic);
    EXPECT_EQ(gm.timeractive->activeSelf(), c.countdown);
    EXPECT_EQ(gm.PlayerHealth->activeSelf(), c.health);
    EXPECT_TRUE(gm.Level[c.level].levelObjects->activeSelf());
    EXPECT_EQ(horses[0]->GetChild(0)->GetChild(1)->activeSelf(), c.level == 5);
    gm.BTN_Ins_OK();
    EXPECT_TRUE(gm.GameLevels[c.level]->activeSelf());
    // The washing game keeps the ride controls away.
    EXPECT_EQ(gm.controlCanves->activeSelf(), c.level != 0);
}

// Traffic is off on level 5 alone, the countdown runs on 2 and 3, and the health display is
// missing on 3 and 5.
INSTANTIATE_TEST_SUITE_P(Care, CareLevels,
                         ::testing::Values(LevelCase{0, true, false, true}, LevelCase{1, true, false, true},
                                           LevelCase{2, true, true, true}, LevelCase{3, true, true, false},
                                           LevelCase{4, true, false, true}, LevelCase{5, false, false, false}));

struct UnlockCase {
    int level, unlocked, expectUnlocked;
};

class CareUnlocks : public CareTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(CareUnlocks, CompletionPaysOnceAndRaisesTheUnlockByOne) {
    const UnlockCase& c = GetParam();
    PlayerPrefs::SetInt(SavedProgress::LevelIndexsurvival, c.level);
    PlayerPrefs::SetInt(SavedProgress::UnlockedLevelCareSurvival, c.unlocked);
    PlayerPrefs::SetInt(SavedProgress::Coins, 100);
    auto& gm = Controller();
    Frames(1, kFrame);
    gm.LevelComplete();
    // The first ending decides: this second completion and the failure after it add no pay and
    // change no panel, so 100 + 200 stays 300.
    gm.LevelComplete();
    gm.LevelFail();
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), 300);
    EXPECT_EQ(gm.totalcoins, 300);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::UnlockedLevelCareSurvival), c.expectUnlocked);
    EXPECT_TRUE(gm.pnlLevelComplete->activeSelf());
    EXPECT_FALSE(gm.pnlLevelFail->activeSelf());
    EXPECT_FALSE(gm.controlCanves->activeSelf());
    // Doubles the whole balance, 300 to 600; paying the level's 200 again would give 500.
    gm.congodoublecoin();
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), 600);
}

// The unlock rises by one when the level played is at or above it, and stays put otherwise. Level
// 3 with 1 unlocked gives 2, not 4; level 1 with 4 unlocked leaves 4.
INSTANTIATE_TEST_SUITE_P(Care, CareUnlocks,
                         ::testing::Values(UnlockCase{0, 0, 1}, UnlockCase{3, 1, 2}, UnlockCase{1, 4, 4},
                                           UnlockCase{4, 4, 5}));

// A completed level's pay and the level it unlocks are one change: a game killed between the two
// writes keeps both or neither.
TEST_F(Care, AKillBetweenTheLevelsPayAndItsUnlockKeepsBothOrNeither) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-care-result-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern, file = dir / "prefs.sqlite";
    auto disk = PreferencesStore::Open(file, {});
    // The disk store takes over before the coins are written and the controller is built, so both
    // work on the file that the child plays on.
    platform.prefs = disk.get();
    PlayerPrefs::SetInt(SavedProgress::Coins, 100);
    auto& gm = Controller();
    Frames(1, kFrame);
    const auto killed = PlayInChild(
        platform, file, [&] { gm.LevelComplete(); }, SavedProgress::UnlockedLevelCareSurvival);
    EXPECT_EQ(std::get<std::int32_t>(killed.at(SavedProgress::Coins)), 100) << "paid without the unlock";
    EXPECT_EQ(killed.count(SavedProgress::UnlockedLevelCareSurvival), 0u);
    // The act can run again because the first one ended the level in the child's memory; in this
    // process the level is still open.
    const auto landed = PlayInChild(
        platform, file, [&] { gm.LevelComplete(); }, "");
    EXPECT_EQ(std::get<std::int32_t>(landed.at(SavedProgress::Coins)), 300);
    EXPECT_EQ(std::get<std::int32_t>(landed.at(SavedProgress::UnlockedLevelCareSurvival)), 1);
    // platform.prefs is a plain pointer, so it goes back to the fixture's store before disk is
    // destroyed. The directory is removed after the store has let go of its file.
    platform.prefs = store.get();
    disk.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(Care, FailureFirstKeepsCompletionOut) {
    auto& gm = Controller();
    Frames(1, kFrame);
    gm.LevelFail();
    gm.LevelComplete();
    EXPECT_TRUE(gm.pnlLevelFail->activeSelf());
    EXPECT_FALSE(gm.pnlLevelComplete->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), 0);
    EXPECT_FALSE(horses[0]->activeSelf());
}

TEST_F(Care, CountdownShowsMinutesAndSecondsAndFailsOnceAtZero) {
    auto& gm = Controller();
    auto& label = Object("TimerText").AddComponent<Text>();
    auto& timer = gm.timeractive->AddComponent<Timer>();
    timer.timertxt = &label;
    timer.timerleft = 100;
    gm.timeractive->SetActive(true);
    Frames(1, kFrame);
    EXPECT_TRUE(timer.timeron);
    struct Case {
        float left;
        const char* shown;
    };
    for (const Case& c : {Case{59.5f, "01 : 00"}, Case{75, "01 : 16"}, Case{0.2f, "00 : 01"}, Case{120, "02 : 01"}}) {
        // The frame takes its time off before the label is written, so kFrame is added to land on
        // the wanted value. The label shows the whole seconds of left + 1: 59.5 gives 60, so 01 :
        // 00, and 120 gives 121, so 02 : 01.
        timer.timerleft = c.left + float(kFrame);
        Frames(1, kFrame);
        EXPECT_EQ(label.text, c.shown) << c.left;
    }
    timer.timerleft = 0.01f;
    Frames(3, kFrame);
    EXPECT_FALSE(timer.timeron);
    EXPECT_EQ(timer.timerleft, 0);
    EXPECT_TRUE(gm.pnlLevelFail->activeSelf());
    EXPECT_TRUE(gm.levelEnded());
}

TEST_F(Care, MissingEntriesAreSkippedWithOneLine) {
    // Both saved indexes lie past the ends of their lists. The start, the button and the
    // completion skip the missing entry and go on, so the completion panel still comes.
    PlayerPrefs::SetInt(SavedProgress::LevelIndexsurvival, 7);
    PlayerPrefs::SetInt(SavedProgress::HorseIndex, 9);
    auto& gm = Controller();
    Frames(1, kFrame);
    gm.BTN_Ins_OK();
    gm.LevelComplete();
    EXPECT_TRUE(Logged("GameManagerSurvivalCare: Level has no entry 7"));
    EXPECT_TRUE(Logged("GameManagerSurvivalCare: GameLevels has no entry 7"));
    EXPECT_TRUE(Logged("GameManagerSurvivalCare: horsePlayer has no entry 9"));
    EXPECT_TRUE(gm.pnlLevelComplete->activeSelf());
}

TEST_F(Care, KillCounterStartsOverWithEachCareScene) {
    // The count is static and outlives a scene. No frame is run here, so building the controller
    // is enough to clear it.
    KillCounter::kills = 3;
    Controller();
    EXPECT_EQ(KillCounter::kills, 0);
}

}  // namespace
}  // namespace quill::test
