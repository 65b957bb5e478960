#pragma once
// The reward timer: a reward can be claimed whenever the timer has run out, which it has on a
// fresh install; a claim starts it again for `hoursBetween` hours. The claim time is saved in the
// preferences store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/rewards/Reward.h"
#include "platform/kits/rewards/RewardEvent.h"

namespace quill {

class TimedRewards : public Component {
public:
    static constexpr const char* kLastClaimTime = "TimedRewardsLastClaimTime";

    std::vector<Reward> rewards;
    // Seconds until a reward can be claimed; 0 when one can.
    float timeLeft = 0;
    // With several rewards: a claim picks one at random instead of letting the player choose.
    bool randomReward = false;
    float hoursBetween = 1;
    bool initialized = false;

    // Raised once each time the timer runs out (and at initialisation when it has).
    RewardEvent<> onCanClaim;
    RewardEvent<bool> onInitialize;

    void Start() override;

    void Initialize();
    // Claims reward `index`; nothing (false) while the timer runs or for an index out of range.
    bool ClaimReward(int index);
    void ClaimRewardAt(int index) { ClaimReward(index); }
    // Clears the saved claim: a reward can be claimed at once (a debug aid).
    void Reset();
    void TickTime();
    std::string GetFormattedTimeLeft() const;
    int SubscribeInitialize(RewardEvent<bool>::Handler handler);
    int SubscribeCanClaim(RewardEvent<>::Handler handler);

    static void Declare(TypeBuilder<TimedRewards>& d) {
        d.Field("rewards", &TimedRewards::rewards)
            .Field("timeLeft", &TimedRewards::timeLeft)
            .Field("randomReward", &TimedRewards::randomReward)
            .Field("hoursBetween", &TimedRewards::hoursBetween)
            .Field("initialized", &TimedRewards::initialized)
            .Method("ClaimReward", &TimedRewards::ClaimRewardAt)
            .Method("Reset", &TimedRewards::Reset)
            .Method("TickTime", &TimedRewards::TickTime);
    }

private:
    std::int64_t Period() const;
    void Refresh();
    bool announced_ = false;  // the can-claim event was raised for the current readiness
};

}  // namespace quill
