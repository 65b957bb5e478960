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
        int unlocked, completed, after;
    } cases[] = {{5, 2, 5}, {5, 5, 6}, {0, 0, 1}, {6, 7, 7}};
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
    EXPECT_EQ(SavedProgress::AddCoins(total), 1000);
    EXPECT_EQ(SavedProgress::SlotKey(SavedProgress::HorseBought, 12), "HorseBought12");
}

TEST_F(SavedProgressTest, FreeCoinsWaitEndsAtItsTimeAndOnUnreadableText) {
    auto clock = DeviceClock::Simulated({2026, 12, 24, 9, 0, 0});
    const std::string tomorrow = FormatGeneralDateTime({2026, 12, 25, 9, 0, 0}, "en-US");
    EXPECT_FALSE(SavedProgress::FreeCoinsWaitEnded(tomorrow, clock));
    clock.Set({2026, 12, 25, 9, 0, 0});
    EXPECT_TRUE(SavedProgress::FreeCoinsWaitEnded(tomorrow, clock));
    // The device's language changed since the text was written: it cannot be read back.
    clock.Set({2026, 12, 24, 9, 0, 0});
    clock.SetCulture("de-DE");
    EXPECT_TRUE(SavedProgress::FreeCoinsWaitEnded(tomorrow, clock));
    EXPECT_TRUE(SavedProgress::FreeCoinsWaitEnded("not a date", clock));
}

}  // namespace
}  // namespace quill
