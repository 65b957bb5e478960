/*
 * Checks the rules for saved progress: unlocking levels, adding coins without overflow, and
 * deciding when the wait for free coins is over. Each test gets its own in-memory store, seeds it
 * through PlayerPrefs, calls the SavedProgress functions and reads the stored values back. The
 * waiting rule is tested on a simulated clock, so no test depends on the real date.
 */
#include "progress/SavedProgress.h"

#include <gtest/gtest.h>

#include "platform/services/DeviceClock.h"
#include "platform/services/LocalDateTime.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesStore.h"

namespace quill {
namespace {

class SavedProgressTest : public ::testing::Test {
protected:
    void SetUp() override { platform.prefs = store.get(); }
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Platform platform;
};

TEST_F(SavedProgressTest, UnlockingFollowsTheHighestUnlockedLevel) {
    struct Case {
        // Completing a level at or above the highest unlocked one raises that value by one, not to
        // one past the completed level: 6 unlocked and 7 completed gives 7. Completing a lower
        // level changes nothing, and the largest int stays put instead of overflowing.
        int unlocked, completed, after;
    } cases[] = {{5, 2, 5}, {5, 5, 6}, {0, 0, 1}, {6, 7, 7}, {2147483647, 2147483647, 2147483647}};
    for (auto c : cases) {
        PlayerPrefs::SetInt(SavedProgress::UnlockedLevel, c.unlocked);
        SavedProgress::UnlockAfter(SavedProgress::UnlockedLevel, c.completed);
        EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::UnlockedLevel), c.after) << c.unlocked << " " << c.completed;
    }
}

TEST_F(SavedProgressTest, WalletAddsAndDoubles) {
    PlayerPrefs::SetInt(SavedProgress::Coins, 300);
    const int total = SavedProgress::AddCoins(200);
    EXPECT_EQ(total, 500);
    // Passing the current balance as the amount doubles it: 500 + 500 = 1000.
    EXPECT_EQ(SavedProgress::AddCoins(total), 1000);
    EXPECT_EQ(SavedProgress::SlotKey(SavedProgress::HorseBought, 12), "HorseBought12");
}

// The wallet holds at 2,147,483,647 (and at the bottom of the range) instead of wrapping: the
// double-coins reward keeps the player rich, never negative.
TEST_F(SavedProgressTest, WalletStopsAtTheEndsOfTheRange) {
    constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
    // The second and fourth cases pass an end of the range by one and must hold there. The last
    // adds the two extremes, whose true sum of -1 fits and must not be clamped.
    struct Case {
        int balance, amount, after;
    } cases[] = {{kMax - 10, 10, kMax}, {kMax - 10, 11, kMax}, {kMax, kMax, kMax},
                 {kMin + 5, -6, kMin},  {kMax, -1, kMax - 1},  {kMax, kMin, -1}};
    for (auto c : cases) {
        PlayerPrefs::SetInt(SavedProgress::Coins, c.balance);
        EXPECT_EQ(SavedProgress::AddCoins(c.amount), c.after) << c.balance << " + " << c.amount;
        EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), c.after);
    }
    PlayerPrefs::SetInt(SavedProgress::Coins, 1);
    // Thirty doublings take 1 to 1,073,741,824. The next would reach 2,147,483,648 and holds at
    // kMax, where the remaining nine leave it.
    for (int i = 0; i < 40; ++i) SavedProgress::AddCoins(PlayerPrefs::GetInt(SavedProgress::Coins));
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), kMax) << "doubled forty times";
}

TEST_F(SavedProgressTest, FreeCoinsWaitEndsAtItsTimeAndOnUnreadableText) {
    auto clock = DeviceClock::Simulated({2026, 12, 24, 9, 0, 0});
    const std::string tomorrow = FormatGeneralDateTime({2026, 12, 25, 9, 0, 0}, "en-US");
    EXPECT_FALSE(SavedProgress::FreeCoinsWaitEnded(tomorrow, clock));
    // The end is inclusive: at exactly the written time the wait is already over.
    clock.Set({2026, 12, 25, 9, 0, 0});
    EXPECT_TRUE(SavedProgress::FreeCoinsWaitEnded(tomorrow, clock));
    // The device's language changed since the text was written: it cannot be read back.
    clock.Set({2026, 12, 24, 9, 0, 0});
    // The clock is back before the written time, so a true result can come only from the text
    // failing to parse.
    clock.SetCulture("de-DE");
    EXPECT_TRUE(SavedProgress::FreeCoinsWaitEnded(tomorrow, clock));
    EXPECT_TRUE(SavedProgress::FreeCoinsWaitEnded("not a date", clock));
}

}  // namespace
}  // namespace quill
