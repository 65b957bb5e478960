/*
 * Draws a calendar tile and passes its tap to the shared calendar. Initialize binds the click and
 * fills in the texts and sprite, Refresh applies the current state and lets Update run the reward
 * animation, and OnClaimClick claims, refreshes the window and plays a sound. The calendar and the
 * window are both components of the object in DailyRewardSystemPrefeb, and without it a tap does
 * nothing.
 */
#include "frontend/DailyRewardUI.h"

#include <fmt/format.h>

#include "frontend/DairRewardSystemPrefb.h"
#include "platform/kits/rewards/ClickWiring.h"
#include "platform/kits/rewards/DailyRewards.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"

namespace quill {

QUILL_COMPONENT(DailyRewardUI)

void DailyRewardUI::Awake() {
    // Takes the reward picture's colour from the scene over the field's default. Refresh later
    // paints it on the background of a tile that is not yet available.
    if (imageReward) colorUnclaimed = imageReward->color;
}

DairRewardSystemPrefb* DailyRewardUI::Window() const {
    return DailyRewardSystemPrefeb ? DailyRewardSystemPrefeb->GetComponent<DairRewardSystemPrefb>() : nullptr;
}

DailyRewards* DailyRewardUI::Calendar() const {
    return DailyRewardSystemPrefeb ? DailyRewardSystemPrefeb->GetComponent<DailyRewards>() : nullptr;
}

void DailyRewardUI::Initialize() {
    if (imageRewardBackground) {
        if (auto* button = imageRewardBackground->GetComponent<Button>()) {
            // Unbinding first keeps a repeated Initialize from stacking handlers, which would make
            // one tap claim more than once.
            UnbindClick(*button, *this, "OnClaimClick");
            BindClick(*button, *this, "OnClaimClick");
        }
    }
    if (textDay) textDay->text = fmt::format("Day {}", day);
    if (textReward) {
        // An amount below 1 shows the unit alone. A reward of 50 with the unit "Coins" reads "50",
        // or "50 Coins" when showRewardName is set, while 0 reads just "Coins".
        textReward->text = reward.reward < 1 ? reward.unit : std::to_string(reward.reward);
        if (reward.reward >= 1 && showRewardName) textReward->text += " " + reward.unit;
    }
    if (imageReward) imageReward->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    Button* button = imageRewardBackground ? imageRewardBackground->GetComponent<Button>() : nullptr;
    Animator* animator = imageReward ? imageReward->GetComponent<Animator>() : nullptr;
    const bool available = state == DailyRewardState::UNCLAIMED_AVAILABLE;
    if (imageRewardBackground)
        imageRewardBackground->color = available                                          ? unclaimed
                                       : state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed
                                                                                          : colorClaim;
    if (button) button->interactable = available;
    if (animator) animator->SetEnabled(available);
    // With the animator now off, this puts the reward's own sprite back in place of whatever frame
    // the animation left.
    if (!available && imageReward) imageReward->sprite = reward.sprite;
    if (claimimage) claimimage->SetActive(state == DailyRewardState::CLAIMED);
    BoxOpen = true;
}

void DailyRewardUI::Update() {
    if (!BoxOpen || !imageReward) return;
    DailyRewards* calendar = Calendar();
    if (!calendar) return;
    if (auto* animator = imageReward->GetComponent<Animator>())
        animator->PlayIfNotPlaying(calendar->lastClaimedDay == 6 ? "boxanim" : "coin2");
}

void DailyRewardUI::OnClaimClick() {
    DailyRewards* calendar = Calendar();
    // ClaimPrize takes no day, so the calendar decides what is claimed, not this tile. A refusal
    // ends here, without a sound or a window update.
    if (!calendar || !calendar->ClaimPrize()) return;
    if (DairRewardSystemPrefb* window = Window()) {
        window->readyToClaim = false;
        window->UpdateUI();
    }
    // Read after the claim, hence 7 here where Update tests for 6 before it.
    const std::string& clip = calendar->lastClaimedDay == 7 ? BoxOpenSound : CoinGotSound;
    AudioSource* source = GetComponent<AudioSource>();
    // The tile's own source is preferred, with the window object's as the fallback.
    if (!source && DailyRewardSystemPrefeb) source = DailyRewardSystemPrefeb->GetComponent<AudioSource>();
    if (source && !clip.empty()) source->PlayOneShot(clip, 1);
}

}  // namespace quill
