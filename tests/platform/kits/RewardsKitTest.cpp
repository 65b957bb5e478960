// The rewards kit: the daily calendar's days, its wait and its wrap; the reward timer; the
// saved claim times against a clock turned back, unreadable text and a cleared store; and the
// order of the kit's events.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/kits/rewards/DailyRewards.h"
#include "platform/kits/rewards/RewardClock.h"
#include "platform/kits/rewards/TimedRewards.h"
#include "platform/services/PlayerPrefs.h"

namespace quill::test {
namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kHour = 3600;

class RewardsKitTest : public EngineTest {
protected:
    // The simulated clock starts each test at 9:00 on 24 December 2026, so waits can be checked to
    // the second.
    RewardsKitTest() { platform.clock = DeviceClock::Simulated({2026, 12, 24, 9, 0, 0}); }

    // The object is created dormant so that its rewards are in place before the component wakes.
    // The single frame after waking passes no time, so a calendar on a fresh store comes back with
    // day 1 already due.
    DailyRewards& Calendar(int days = 7) {
        GameObject& o = engine.CreateDormant("Daily", nullptr);
        auto& c = o.AddComponent<DailyRewards>();
        // Amounts differ from day to day: day 1 gives 100 coins, day 2 gives 150 and day 7 gives
        // 400.
        for (int i = 0; i < days; ++i) c.rewards.push_back({"Coins", 100 + 50 * i, "coin"});
        engine.Wake(o);
        Frames(1, 0);
        return c;
    }
    // The counter is subscribed before waking because a timer on a fresh install becomes ready
    // during start-up, and a later subscription through onCanClaim would miss that first event.
    TimedRewards& Timer() {
        GameObject& o = engine.CreateDormant("Timed", nullptr);
        auto& t = o.AddComponent<TimedRewards>();
        t.rewards = {{"Coins", 50, ""}, {"Coins", 100, ""}, {"Coins", 150, ""}};
        t.onCanClaim.Subscribe([this] { ++canClaims; });
        engine.Wake(o);
        Frames(1, 0);
        return t;
    }
    // A negative number of seconds turns the clock back.
    void Advance(std::int64_t seconds) { platform.clock.Advance(double(seconds)); }

    int canClaims = 0;
};

TEST_F(RewardsKitTest, CalendarGivesOneDayPerWaitAndStartsOverAfterTheLast) {
    auto& c = Calendar(7);
    EXPECT_TRUE(c.initialized);
    EXPECT_EQ(c.availableDay, 1) << "day 1 is due on a fresh install";
    EXPECT_EQ(c.lastClaimedDay, 0);
    EXPECT_EQ(c.GetTimeDifference(), 0);
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        c.CheckRewards();
        ASSERT_EQ(c.availableDay, day);
        ASSERT_TRUE(c.ClaimPrize());
        EXPECT_EQ(c.lastClaimedDay, day);
        EXPECT_EQ(c.availableDay, 0);
        EXPECT_EQ(c.GetTimeDifference(), kDay);
        // The wait is checked from both sides of its end: with 86399 seconds gone one second is
        // left and nothing is due, and the next second brings the following day.
        Advance(kDay - 1);
        c.TickTime();
        EXPECT_EQ(c.availableDay, 0) << "one second early";
        EXPECT_EQ(c.GetTimeDifference(), 1);
        Advance(1);
        c.TickTime();
    }
    EXPECT_EQ(c.availableDay, 1) << "after day 7 the calendar starts again";
    EXPECT_EQ(c.lastClaimedDay, 0) << "a new round shows no day claimed";
}

// The handler writes the claimed day, lastClaimedDay and availableDay as one string. "1/1/0"
// therefore shows that the fields were updated before the event was raised, and the single entry
// shows that the two refused claims raised nothing.
TEST_F(RewardsKitTest, ClaimWithNothingDueDoesNothingAndTheEventSeesTheNewState) {
    auto& c = Calendar();
    std::vector<std::string> seen;
    c.onClaimPrize.Subscribe([&](int day) {
        seen.push_back(std::to_string(day) + "/" + std::to_string(c.lastClaimedDay) + "/" +
                       std::to_string(c.availableDay));
    });
    EXPECT_TRUE(c.ClaimPrize());
    EXPECT_FALSE(c.ClaimPrize());
    Advance(kDay / 2);
    EXPECT_FALSE(c.ClaimPrize());
    EXPECT_EQ(seen, std::vector<std::string>{"1/1/0"});
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewards::kLastClaimedDay), 1);
}

TEST_F(RewardsKitTest, SavedClaimTimesAreReadAgainOnEveryTick) {
    struct Case {
        std::string name;
        std::function<void()> change;
        int availableDay;
        std::int64_t left;
    };
    // Every case starts 60 seconds after day 1 was claimed. Turning the clock back, even by an
    // hour, puts the claim in the future, and the wait becomes a full day. A claim time that is
    // missing or unreadable makes day 2 due at once. An impossible day number leaves the time
    // alone, so 86340 seconds remain.
    const std::vector<Case> cases{
        {"store cleared (a reset)", [] { PlayerPrefs::DeleteAll(); }, 1, 0},
        {"clock turned back a week", [this] { Advance(-7 * kDay); }, 0, kDay},
        {"clock turned back an hour", [this] { Advance(-kHour); }, 0, kDay},
        {"unreadable claim time", [] { PlayerPrefs::SetString(DailyRewards::kLastClaimTime, "24.12.2026"); }, 2, 0},
        {"claimed day without its time", [] { PlayerPrefs::DeleteKey(DailyRewards::kLastClaimTime); }, 2, 0},
        {"day past the calendar", [] { PlayerPrefs::SetInt(DailyRewards::kLastClaimedDay, 40); }, 0, kDay - 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cases share one store, so the claim left by the previous case has to go or the new
        // calendar would have nothing due. The clock is not reset and simply runs on from where
        // the last case left it.
        PlayerPrefs::DeleteAll();
        auto& c = Calendar();
        ASSERT_TRUE(c.ClaimPrize());
        Advance(60);
        k.change();
        c.TickTime();
        EXPECT_EQ(c.availableDay, k.availableDay);
        EXPECT_EQ(c.GetTimeDifference(), k.left);
        EXPECT_LE(c.GetTimeDifference(), kDay) << "a wait never grows beyond one day";
    }
}

// A clock beyond the years a claim time can be written in never loses a claim nor pays it twice,
// and once the clock is back in range the wait runs from the moment it returns.
TEST_F(RewardsKitTest, AClockBeyondTheYearsOfTheTextFormNeverPaysTwice) {
    // Two years lie above 9999 and two below 1, so both ends of the range are covered.
    const std::vector<LocalDateTime> clocks{
        {10000, 1, 1, 0, 0, 0}, {12000, 6, 1, 12, 0, 0}, {0, 12, 31, 23, 0, 0}, {-3, 3, 3, 3, 3, 3}};
    for (const LocalDateTime& at : clocks) {
        SCOPED_TRACE(std::to_string(at.year));
        PlayerPrefs::DeleteAll();
        // The clock is moved before the calendar and the timer are created, so both start up and
        // save their claims while it is out of range.
        platform.clock.Set(at);
        auto& c = Calendar();
        auto& t = Timer();
        ASSERT_EQ(c.availableDay, 1);
        ASSERT_TRUE(c.ClaimPrize());
        ASSERT_TRUE(t.ClaimReward(0));
        EXPECT_TRUE(RewardClock::Load(DailyRewards::kLastClaimTime)) << "the claim time reads back";
        EXPECT_TRUE(RewardClock::Load(TimedRewards::kLastClaimTime));
        // Half an hour is shorter than both waits, so either claim succeeding here would be a
        // second payment.
        Advance(kHour / 2);
        EXPECT_FALSE(c.ClaimPrize()) << "the day was paid already";
        EXPECT_FALSE(t.ClaimReward(1)) << "the hour's reward was paid already";
        platform.clock.Set({2026, 12, 24, 9, 0, 0});
        // This tick lets the timer notice that the clock is back and begin a fresh hour. None
        // follows the Advance below, so ClaimReward has to look at the clock itself rather than
        // rely on the timeLeft of the last tick.
        t.TickTime();
        Advance(kHour);
        EXPECT_TRUE(t.ClaimReward(1)) << "an hour after the clock came back";
    }
}

// After both moves the clock still stands two days before the original claim. Day 2 can only be
// due if the first tick restarted the wait from the earlier time.
TEST_F(RewardsKitTest, ACalendarTurnedBackWaitsOneDayFromTheMomentItNotices) {
    auto& c = Calendar();
    ASSERT_TRUE(c.ClaimPrize());
    Advance(-3 * kDay);
    c.TickTime();
    Advance(kDay);
    c.TickTime();
    EXPECT_EQ(c.availableDay, 2);
}

TEST_F(RewardsKitTest, AnEmptyCalendarOffersNothing) {
    auto& c = Calendar(0);
    EXPECT_EQ(c.availableDay, 0);
    EXPECT_FALSE(c.ClaimPrize());
}

// The helpers have already run a frame, so both events are over by the time these subscribers
// arrive. The false passed to the first means that initialisation had no error.
TEST_F(RewardsKitTest, ALateSubscriberToInitialisationIsToldAtOnce) {
    auto& c = Calendar();
    std::vector<bool> told;
    c.SubscribeInitialize([&](bool error) { told.push_back(error); });
    EXPECT_EQ(told, std::vector<bool>{false});
    auto& t = Timer();
    int ready = 0;
    t.SubscribeCanClaim([&] { ++ready; });
    EXPECT_EQ(ready, 1) << "the timer had run out when the subscriber came";
}

TEST_F(RewardsKitTest, TimerIsReadyOnAFreshInstallAndAfterEachHour) {
    auto& t = Timer();
    EXPECT_EQ(t.timeLeft, 0);
    EXPECT_EQ(canClaims, 1);
    // Three rewards give valid indexes 0 to 2. A refused index must not start the timer, or the
    // claim of reward 2 below would fail.
    EXPECT_FALSE(t.ClaimReward(3)) << "no such reward";
    EXPECT_FALSE(t.ClaimReward(-1));
    ASSERT_TRUE(t.ClaimReward(2));
    EXPECT_EQ(t.timeLeft, float(kHour));
    EXPECT_EQ(t.GetFormattedTimeLeft(), "01:00:00");
    EXPECT_FALSE(t.ClaimReward(0)) << "the timer runs";
    Advance(kHour - 1);
    t.TickTime();
    EXPECT_EQ(t.timeLeft, 1);
    EXPECT_EQ(canClaims, 1);
    Advance(1);
    t.TickTime();
    // The second tick at zero must not raise the event again, which is why the count rises by just
    // one.
    t.TickTime();
    EXPECT_EQ(t.timeLeft, 0);
    EXPECT_EQ(canClaims, 2) << "once per readiness";
    ASSERT_TRUE(t.ClaimReward(0));
    Advance(-5 * kDay);
    t.TickTime();
    EXPECT_EQ(t.timeLeft, float(kHour)) << "turned back: one period from now";
    // Reset ends the running wait without any time passing and counts as a new readiness, so the
    // event comes a third time.
    t.Reset();
    EXPECT_EQ(t.timeLeft, 0);
    EXPECT_EQ(canClaims, 3);
}

TEST_F(RewardsKitTest, TimeLeftReadsAsHoursMinutesSeconds) {
    // 3661 seconds is one hour, one minute and one second. A full day shows as 24 hours instead of
    // wrapping to zero, and a negative time is shown as zero.
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {kDay, "24:00:00"}, {-5, "00:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(RewardClock::Format(seconds), text) << seconds;
}

}  // namespace
}  // namespace quill::test
