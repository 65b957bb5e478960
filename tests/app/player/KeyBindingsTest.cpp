// The key table: which operations Escape takes for back-like, and what each ride key presses.
// Built only into quill_player_tests (the table lives in the window player).
#ifdef QUILL_HAS_PLAYER

#include <gtest/gtest.h>

#include "app/player/KeyBindings.h"

namespace quill {
namespace {

TEST(KeyBindingsTest, EscapeRanksCloseOverResumeOverPauseOverHome) {
    struct Case {
        const char* call;
        int rank;
    };
    const Case cases[] = {
        {"Shop.BTN_Back", 4},
        {"AdNoticePanel.BTN_Close", 5},
        {"Menu.btn_close_daily", 5},
        {"Probe.BTN_Pause", 2},
        {"GameManager.BTN_Home", 1},
        // The level controllers' pause panels: pause from the top bar, resume from the panel.
        {"GameManager.LevelPause", 2},
        {"GameManager.LevelResume", 3},
        {"GameManagerSurvivalCare.LevelResume", 3},
        {"GameManagerSurvivalCare.Info_Resume", 3},
        {"levelresume", 3},
        // The menu's reward windows and the exit question.
        {"DairRewardSystemPrefb.CloseWindow", 5},
        {"DairRewardSystemPrefb.CloseReward", 5},
        {"TimedRewardsInterface.CloseAvailableRewards", 5},
        {"MainMenu.BTN_Exit_No", 5},
        {"MainMenu.BTN_Exit_Yes", 0},
        // Only those names: the help button and look-alikes are no way back.
        {"GameManagerSurvivalCare.Info", 0},
        {"GameManager.LevelResumeLater", 0},
        {"GameManager.PlayNextLevel", 0},
        {"Horse_Attack.AttackFunc", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BackRank(c.call), c.rank) << c.call;
}

TEST(KeyBindingsTest, EachRideControlNamesTheOperationItsButtonBinds) {
    EXPECT_EQ(RideOperation("jump"), "Jump");
    EXPECT_EQ(RideOperation("mount"), "Mount");
    EXPECT_EQ(RideOperation("strike"), "AttackFunc");
    EXPECT_EQ(RideOperation("attack"), "");
    EXPECT_EQ(RideOperation(""), "");
}

}  // namespace
}  // namespace quill

#endif  // QUILL_HAS_PLAYER
