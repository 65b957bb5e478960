#include "platform/kits/rewards/DailyRewards.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/rewards/RewardClock.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {

QUILL_COMPONENT(DailyRewards)

void DailyRewards::Start() { Initialize(); }

void DailyRewards::Initialize() {
    CheckRewards();
    initialized = true;
    onInitialize.Raise(false);
}

int DailyRewards::SubscribeInitialize(RewardEvent<bool>::Handler handler) {
    if (initialized) handler(false);
    return onInitialize.Subscribe(std::move(handler));
}

std::int64_t DailyRewards::Period() const {
    // 24 hours give 86400 seconds. The minimum of 1 keeps the period positive for zero or negative
    // hours, as the clamp in RewardClock::SecondsLeft needs.
    return std::max<std::int64_t>(1, std::llround(double(hoursBetween) * 3600.0));
}

void DailyRewards::CheckRewards() {
    const int days = int(rewards.size());
    // A saved day beyond a shortened list counts as its last day: 9 saved with 7 rewards reads as
    // 7.
    const int claimed = std::clamp(PlayerPrefs::GetInt(kLastClaimedDay), 0, days);
    // A claimed day without its time (a kill between the two writes) counts as due now.
    const auto claimedAt = RewardClock::Load(kLastClaimTime);
    timeLeft_ = claimed > 0 && claimedAt ? RewardClock::SecondsLeft(kLastClaimTime, *claimedAt, Period()) : 0;
    if (days == 0) {
        availableDay = lastClaimedDay = 0;
    } else if (timeLeft_ > 0) {
        availableDay = 0;
        lastClaimedDay = claimed;
    } else if (claimed >= days) {
        // The round is complete: a new one starts at day 1.
        availableDay = 1;
        lastClaimedDay = 0;
    } else {
        // With day 3 of 7 claimed and the wait over, day 4 is available and 3 stays the last
        // claimed.
        availableDay = claimed + 1;
        lastClaimedDay = claimed;
    }
}

bool DailyRewards::ClaimPrize() {
    CheckRewards();
    if (availableDay <= 0) return false;
    const int day = availableDay;
    // The claim and what its subscribers do with it (the window pays the coins) land together.
    const PlayerPrefs::Transaction claim;
    PlayerPrefs::SetInt(kLastClaimedDay, day);
    RewardClock::Save(kLastClaimTime, RewardClock::Now());
    lastClaimedDay = day;
    availableDay = 0;
    timeLeft_ = Period();
    onClaimPrize.Raise(day);
    return true;
}

std::int64_t DailyRewards::GetTimeDifference() {
    CheckRewards();
    return timeLeft_;
}

std::string DailyRewards::GetFormattedTime(std::int64_t seconds) const { return RewardClock::Format(seconds); }

void DailyRewards::TickTime() { CheckRewards(); }

}  // namespace quill
