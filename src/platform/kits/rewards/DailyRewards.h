#pragma once
// The daily reward calendar: one reward per day, day 1 first. Day 1 is due on a fresh install;
// day k+1 falls due `hoursBetween` hours after day k was claimed; after the last day the calendar
// starts again at day 1. The claimed day and its time are saved in the preferences store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/rewards/Reward.h"
#include "platform/kits/rewards/RewardEvent.h"

namespace quill {

class DailyRewards : public Component {
public:
    static constexpr const char* kLastClaimTime = "DailyRewardsLastClaimTime";
    static constexpr const char* kLastClaimedDay = "DailyRewardsLastClaimedDay";

    std::vector<Reward> rewards;
    // The day that can be claimed now, 1-based; 0 while none is due.
    int availableDay = 0;
    // The last day claimed in the current round of the calendar; 0 before its first claim.
    int lastClaimedDay = 0;
    // Whether the window opens by itself when a day is due.
    bool keepOpen = true;
    float hoursBetween = 24;
    bool initialized = false;

    // The claimed day, raised after the calendar's state has moved on.
    RewardEvent<int> onClaimPrize;
    // Raised once the calendar has read its saved state; the flag tells of an error. A
    // subscriber that arrives later is told at once.
    RewardEvent<bool> onInitialize;

    void Start() override;

    void Initialize();
    // Reads the saved state and works out the available and last claimed days.
    void CheckRewards();
    // Claims the available day; nothing (false) when no day is due.
    bool ClaimPrize();
    void ClaimPrizeNow() { ClaimPrize(); }
    // Seconds until the next day falls due, 0 when one is due.
    std::int64_t GetTimeDifference();
    std::string GetFormattedTime(std::int64_t seconds) const;
    void TickTime();
    int SubscribeInitialize(RewardEvent<bool>::Handler handler);

    static void Declare(TypeBuilder<DailyRewards>& d) {
        d.Field("rewards", &DailyRewards::rewards)
            .Field("availableDay", &DailyRewards::availableDay)
            .Field("lastClaimedDay", &DailyRewards::lastClaimedDay)
            .Field("keepOpen", &DailyRewards::keepOpen)
            .Field("hoursBetween", &DailyRewards::hoursBetween)
            .Field("initialized", &DailyRewards::initialized)
            .Method("ClaimPrize", &DailyRewards::ClaimPrizeNow)
            .Method("CheckRewards", &DailyRewards::CheckRewards)
            .Method("TickTime", &DailyRewards::TickTime);
    }

private:
    std::int64_t Period() const;
    std::int64_t timeLeft_ = 0;
};

}  // namespace quill
