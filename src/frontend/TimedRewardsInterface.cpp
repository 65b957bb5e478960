/*
 * Drives the reward window for the TimedRewards timer on the same object. Awake hides the canvas
 * and OnEnable subscribes to the timer; its initialize notice shows the canvas and starts the
 * per-frame ticking, and its can-claim notice wakes the claim button. A tap leads directly, by
 * random pick or through the chooser to ClaimReward, which asks the timer, pays the coins into the
 * saved wallet and shows the result.
 */
#include "frontend/TimedRewardsInterface.h"

#include <fmt/format.h>

#include "frontend/MenuPanels.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/kits/rewards/ClickWiring.h"
#include "platform/services/PlayerPrefs.h"
#include "presentation/CoinFlight.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(TimedRewardsInterface)

using menu::SetShown;

void TimedRewardsInterface::Awake() {
    // Stays hidden until OnInitialize arrives without an error, so no countdown appears before the
    // timer has a time to show.
    SetShown(canvas, false);
    if (!isDebug) SetShown(panelDebug, false);
    timedRewards = GetComponent<TimedRewards>();
}

void TimedRewardsInterface::Start() {
    // A single reward needs no tiles, since OnClaimClick claims index 0 without opening the
    // chooser.
    if (timedRewards && rewardPrefab && timedRewards->rewards.size() > 1) {
        GameObject* group = rewardsGroup ? &rewardsGroup->gameObject() : nullptr;
        const auto& rewards = timedRewards->rewards;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            GameObject& copy = Engine::Get().Instantiate(*rewardPrefab, group);
            copy.SetActive(true);
            auto* tile = copy.GetComponent<TimedRewardUI>();
            if (!tile) continue;
            tile->index = int(i);
            copy.transform().SetLocalScale({1, 1, 1});
            if (!tile->button) tile->button = copy.GetComponent<Button>();
            // The list position travels with the click: the third tile calls ChooseReward(2),
            // which claims rewards[2]. The order of the rewards must therefore stay the same once
            // the tiles are built.
            if (tile->button) BindClick(*tile->button, *this, "ChooseReward", Value(std::int64_t(i)));
            tile->reward = rewards[i];
            tile->Initialize();
            rewardsUI.emplace_back(tile);
        }
    }
    if (buttonClaim) buttonClaim->interactable = false;
    SetShown(panelAvailableRewards, false);
    if (buttonCloseAvailable) BindClick(*buttonCloseAvailable, *this, "CloseAvailableRewards");
    if (buttonClaim) BindClick(*buttonClaim, *this, "OnClaimClick");
    if (buttonCloseReward) BindClick(*buttonCloseReward, *this, "CloseReward");
    if (buttonReset) BindClick(*buttonReset, *this, "ResetTimer");
    if (buttonReloadScene) BindClick(*buttonReloadScene, *this, "ReloadScene");
}

void TimedRewardsInterface::OnEnable() {
    if (!timedRewards) timedRewards = GetComponent<TimedRewards>();
    if (!timedRewards) return;
    // The callbacks hold a Ref and test it on each call, so a notice that comes after the window
    // is gone does nothing.
    const Ref<TimedRewardsInterface> self(this);
    canClaimToken_ = timedRewards->SubscribeCanClaim([self] {
        if (auto* window = self.get()) window->OnCanClaim();
    });
    initToken_ = timedRewards->SubscribeInitialize([self](bool error) {
        if (auto* window = self.get()) window->OnInitialize(error);
    });
}

void TimedRewardsInterface::OnDisable() {
    // Gives back both tokens from OnEnable; otherwise enabling the window again would leave two
    // handlers for each notice.
    if (auto* timer = timedRewards.get()) {
        timer->onCanClaim.Unsubscribe(canClaimToken_);
        timer->onInitialize.Unsubscribe(initToken_);
    }
}

void TimedRewardsInterface::OnInitialize(bool error) {
    if (error) return;
    SetShown(canvas, true);
    // A repeated notice must not start a second sequence, which would tick the timer twice a
    // frame.
    if (!ticking_) {
        ticking_ = true;
        StartSequence(TickTime());
    }
}

// Has no end of its own and resumes once a frame. The countdown is written only while time is
// left, so it does not overwrite the "Reward Ready!" text set by OnCanClaim.
Sequence TimedRewardsInterface::TickTime() {
    for (;;) {
        if (auto* timer = timedRewards.get()) {
            timer->TickTime();
            if (timer->timeLeft > 0 && textInfo) textInfo->text = timer->GetFormattedTimeLeft();
        }
        co_await NextFrame{};
    }
}

void TimedRewardsInterface::OnCanClaim() {
    if (buttonClaim) {
        buttonClaim->interactable = true;
        if (!buttonClaim->gameObject().activeInHierarchy()) buttonClaim->gameObject().SetActive(true);
    }
    if (textInfo) textInfo->text = "Reward Ready!";
}

int TimedRewardsInterface::RandomIndex(int count) { return Random::Range(0, count); }

void TimedRewardsInterface::OnClaimClick() {
    // Switched off first, so a second tap cannot start another claim while this one is open.
    if (buttonClaim) buttonClaim->interactable = false;
    if (!timedRewards) return;
    const int count = int(timedRewards->rewards.size());
    // One reward is claimed at once; several open the chooser, unless randomReward asks for a
    // random pick. An empty list claims nothing.
    if (count == 1) {
        ClaimReward(0);
    } else if (count > 1 && !timedRewards->randomReward) {
        SetShown(panelAvailableRewards, true);
    } else if (count > 1) {
        ClaimReward(RandomIndex(count));
    }
}

void TimedRewardsInterface::ChooseReward(int index) {
    SetShown(panelAvailableRewards, false);
    ClaimReward(index);
}

void TimedRewardsInterface::ClaimReward(int index) {
    // The claim time and the coins it pays land together: a kill never keeps one without the other.
    const PlayerPrefs::Transaction claim;
    // The timer has the last word: if it refuses, nothing is shown or paid. The index is used on
    // the list only after it has accepted.
    if (!timedRewards || !timedRewards->ClaimReward(index)) return;
    const Reward& reward = timedRewards->rewards[std::size_t(index)];
    SetShown(panelReward, true);
    if (imageRewardMessage) imageRewardMessage->sprite = reward.sprite;
    // An amount below 1 leaves the number out: 0 with unit "hat" reads "You got hat!", while 50
    // with "coins" reads "You got 50 coins!".
    if (textReward)
        textReward->text = reward.reward < 1 ? fmt::format("You got {}!", reward.unit)
                                             : fmt::format("You got {} {}!", reward.reward, reward.unit);
    // An amount of 0 pays nothing; a negative one would take coins, so it pays nothing either.
    const int balance = SavedProgress::AddCoins(std::max(0, reward.reward));
    // Both labels take the same returned balance, so the menu and the shop agree whichever is on
    // screen.
    if (txtCoins) txtCoins->text = std::to_string(balance);
    if (txtCoinsShop) txtCoinsShop->text = std::to_string(balance);
    // Nothing was paid, so no coins fly.
    if (reward.reward < 1) return;
    CoinFlight::LaunchToShown(txtCoinsShop.get(), txtCoins.get(),
                              imageRewardMessage ? &imageRewardMessage->gameObject() : nullptr);
}

void TimedRewardsInterface::CloseAvailableRewards() {
    SetShown(panelAvailableRewards, false);
    // The chooser was closed without a choice and the reward is still unclaimed, so the button
    // that OnClaimClick switched off comes back.
    if (buttonClaim) buttonClaim->interactable = true;
}

// Unlike CloseAvailableRewards, this leaves the claim button off: the reward has been taken, and
// OnCanClaim wakes the button for the next one.
void TimedRewardsInterface::CloseReward() {
    SetShown(panelAvailableRewards, false);
    SetShown(panelReward, false);
}

void TimedRewardsInterface::ResetTimer() {
    if (timedRewards) timedRewards->Reset();
    if (buttonClaim) buttonClaim->interactable = true;
}

void TimedRewardsInterface::ReloadScene() { SceneManager::LoadScene(SceneManager::activeSceneName()); }

}  // namespace quill
