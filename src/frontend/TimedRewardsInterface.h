/*
 * Declares a window that reacts to three sources: engine callbacks, button clicks and the timer's
 * signals. Awake looks up the timer, OnEnable subscribes to it, and Start builds the reward tiles
 * and binds the clicks. Those clicks are bound by method name, so the names in Declare and the
 * strings in Start have to stay the same. The private tokens and flag carry the subscriptions and
 * the ticking loop from one call to the next.
 */
#pragma once
// The timed reward window over the rewards kit's timer: the time left, the claim button once the
// timer has run out, the choice of rewards, and the reward message. Coins are paid only for a
// claim the timer accepts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/rewards/TimedRewardUI.h"
#include "platform/kits/rewards/TimedRewards.h"
#include "platform/ui/Ui.h"

namespace quill {

class TimedRewardsInterface : public Component {
public:
    // Hidden in Awake and shown once the timer reports initialisation without an error.
    ObjectRef canvas;
    // When false, Awake hides panelDebug; when true, the panel keeps the state it has.
    bool isDebug = false;
    ObjectRef panelDebug;
    Ref<Button> buttonReset;
    Ref<Button> buttonReloadScene;
    Ref<Button> buttonClaim;
    Ref<Text> textInfo;
    ObjectRef panelReward;
    Ref<Text> textReward;
    Ref<Button> buttonCloseReward;
    Ref<Image> imageRewardMessage;
    ObjectRef panelAvailableRewards;
    // Copied once per reward. A copy needs a TimedRewardUI, or it gets no click and no place in
    // rewardsUI.
    ObjectRef rewardPrefab;
    Ref<Button> buttonCloseAvailable;
    Ref<GridLayoutGroup> rewardsGroup;
    Ref<ScrollRect> scrollRect;
    Ref<Text> txtCoins;
    Ref<Text> txtCoinsShop;
    // Awake replaces this with the TimedRewards on the same object.
    Ref<TimedRewards> timedRewards;
    // Filled by Start; stays without new tiles when there are fewer than two rewards.
    std::vector<Ref<TimedRewardUI>> rewardsUI;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClaimClick();
    // The index is a position in timedRewards->rewards.
    void ChooseReward(int index);
    void ClaimReward(int index);
    void CloseAvailableRewards();
    void CloseReward();
    void ResetTimer();
    void ReloadScene();

    static void Declare(TypeBuilder<TimedRewardsInterface>& d) {
        d.Field("canvas", &TimedRewardsInterface::canvas)
            .Field("isDebug", &TimedRewardsInterface::isDebug)
            .Field("panelDebug", &TimedRewardsInterface::panelDebug)
            .Field("buttonReset", &TimedRewardsInterface::buttonReset)
            .Field("buttonReloadScene", &TimedRewardsInterface::buttonReloadScene)
            .Field("buttonClaim", &TimedRewardsInterface::buttonClaim)
            .Field("textInfo", &TimedRewardsInterface::textInfo)
            .Field("panelReward", &TimedRewardsInterface::panelReward)
            .Field("textReward", &TimedRewardsInterface::textReward)
            .Field("buttonCloseReward", &TimedRewardsInterface::buttonCloseReward)
            .Field("imageRewardMessage", &TimedRewardsInterface::imageRewardMessage)
            .Field("panelAvailableRewards", &TimedRewardsInterface::panelAvailableRewards)
            .Field("rewardPrefab", &TimedRewardsInterface::rewardPrefab)
            .Field("buttonCloseAvailable", &TimedRewardsInterface::buttonCloseAvailable)
            .Field("rewardsGroup", &TimedRewardsInterface::rewardsGroup)
            .Field("scrollRect", &TimedRewardsInterface::scrollRect)
            .Field("txtCoins", &TimedRewardsInterface::txtCoins)
            .Field("txtCoinsShop", &TimedRewardsInterface::txtCoinsShop)
            .Field("timedRewards", &TimedRewardsInterface::timedRewards)
            .Field("rewardsUI", &TimedRewardsInterface::rewardsUI);
        d.Method("OnClaimClick", &TimedRewardsInterface::OnClaimClick)
            .Method("ChooseReward", &TimedRewardsInterface::ChooseReward)
            .Method("ClaimReward", &TimedRewardsInterface::ClaimReward)
            .Method("CloseAvailableRewards", &TimedRewardsInterface::CloseAvailableRewards)
            .Method("CloseReward", &TimedRewardsInterface::CloseReward)
            .Method("ResetTimer", &TimedRewardsInterface::ResetTimer)
            .Method("ReloadScene", &TimedRewardsInterface::ReloadScene);
    }

private:
    void OnInitialize(bool error);
    void OnCanClaim();
    Sequence TickTime();
    int RandomIndex(int count);

    // Both tokens come from the latest OnEnable, and OnDisable needs them to unsubscribe.
    int canClaimToken_ = 0;
    int initToken_ = 0;
    // Set when the TickTime loop starts, to keep it to a single loop.
    bool ticking_ = false;
};

}  // namespace quill
