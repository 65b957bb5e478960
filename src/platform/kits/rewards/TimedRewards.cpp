/*
 * Refresh recomputes the wait from the saved claim time, and TickTime announces its end once, with
 * `announced_` remembering that this was done. A claim or a running wait clears the flag, so the
 * next end is announced again. Expiry is noticed only when TickTime is called.
 */
#include "platform/kits/rewards/TimedRewards.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/rewards/RewardClock.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {

QUILL_COMPONENT(TimedRewards)

void TimedRewards::Start() { Initialize(); }

void TimedRewards::Initialize() {
    Refresh();
    initialized = true;
    onInitialize.Raise(false);
    // Comes after `initialized` is set, since TickTime announces nothing before that; subscribers
    // thus hear onInitialize before onCanClaim.
    TickTime();
}

int TimedRewards::SubscribeInitialize(RewardEvent<bool>::Handler handler) {
    if (initialized) handler(false);
    return onInitialize.Subscribe(std::move(handler));
}

int TimedRewards::SubscribeCanClaim(RewardEvent<>::Handler handler) {
    // A late subscriber is told at once if the current readiness was already announced.
    if (initialized && announced_) handler();
    return onCanClaim.Subscribe(std::move(handler));
}

std::int64_t TimedRewards::Period() const {
    return std::max<std::int64_t>(1, std::llround(double(hoursBetween) * 3600.0));
}

void TimedRewards::Refresh() {
    const auto claimedAt = RewardClock::Load(kLastClaimTime);
    timeLeft = claimedAt ? float(RewardClock::SecondsLeft(kLastClaimTime, *claimedAt, Period())) : 0.0f;
    if (timeLeft > 0) announced_ = false;
}

void TimedRewards::TickTime() {
    Refresh();
    if (!initialized || timeLeft > 0 || announced_) return;
    announced_ = true;
    onCanClaim.Raise();
}

bool TimedRewards::ClaimReward(int index) {
    Refresh();
    // An index out of range leaves the saved time untouched, so the reward stays claimable.
    if (timeLeft > 0 || index < 0 || index >= int(rewards.size())) return false;
    RewardClock::Save(kLastClaimTime, RewardClock::Now());
    timeLeft = float(Period());
    announced_ = false;
    return true;
}

void TimedRewards::Reset() {
    PlayerPrefs::DeleteKey(kLastClaimTime);
    // Raises onCanClaim at once if a wait was cut short, but not again if readiness was already
    // announced.
    TickTime();
}

std::string TimedRewards::GetFormattedTimeLeft() const { return RewardClock::Format(std::int64_t(timeLeft)); }

}  // namespace quill
