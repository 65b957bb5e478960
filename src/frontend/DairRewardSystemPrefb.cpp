/*
 * Connects the rewards calendar to the menu's daily window. Start builds the tiles and binds the
 * buttons, while OnEnable subscribes to the calendar's initialise and claim events, which drive
 * the rest. UpdateUI turns the calendar's day numbers into tile states and sets readyToClaim, the
 * flag that CheckTimeDifference reads to choose between counting down and standing still. A claim
 * goes out through claimreward and comes back as OnClaimPrize, where the coins are added. Code
 * that shows or hides the window calls CoverMainCanvas afterwards, so the canvases behind it
 * follow in the same frame.
 */
#include "frontend/DairRewardSystemPrefb.h"

#include <algorithm>

#include <fmt/format.h>

#include "frontend/MainMenu.h"
#include "frontend/MenuPanels.h"
#include "platform/core/Engine.h"
#include "platform/kits/rewards/ClickWiring.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/services/PlayerPrefs.h"
#include "presentation/CoinFlight.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(DairRewardSystemPrefb)

using menu::SetShown;

void DairRewardSystemPrefb::Awake() {
    // The window stays hidden until OnInitialize has a calendar state to decide by.
    SetShown(canvas, false);
    dailyRewards = GetComponent<DailyRewards>();
}

void DairRewardSystemPrefb::Start() {
    if (dailyRewards && dailyRewardPrefab) {
        GameObject* group = dailyRewardsGroup ? &dailyRewardsGroup->gameObject() : nullptr;
        const auto& rewards = dailyRewards->rewards;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            GameObject& copy = Engine::Get().Instantiate(*dailyRewardPrefab, group);
            copy.SetActive(true);
            auto* tile = copy.GetComponent<DailyRewardUI>();
            if (!tile) continue;
            copy.transform().SetLocalScale({1, 1, 1});
            tile->DailyRewardSystemPrefeb = &gameObject();
            // Days count from 1 while the list counts from 0, so rewards[0] becomes day 1. The
            // fields are filled before Initialize runs on the tile.
            tile->day = int(i) + 1;
            tile->reward = rewards[i];
            tile->Initialize();
            dailyRewardsUI.emplace_back(tile);
        }
    }
    SetShown(buttonClose, false);
    // Handlers are named by string, matching the names registered in Declare, so a rename has to
    // be made in both places.
    if (buttonClaim) BindClick(*buttonClaim, *this, "claimreward");
    if (buttonCloseReward) BindClick(*buttonCloseReward, *this, "CloseReward");
    if (buttonCloseWindow) BindClick(*buttonCloseWindow, *this, "CloseWindow");
    // The tiles exist from here on, so this gives them their first states.
    UpdateUI();
}

void DairRewardSystemPrefb::OnEnable() {
    if (!dailyRewards) dailyRewards = GetComponent<DailyRewards>();
    if (!dailyRewards) return;
    // The calendar lives on this object: the handlers hold a handle, never this.
    const Ref<DairRewardSystemPrefb> self(this);
    claimToken_ = dailyRewards->onClaimPrize.Subscribe([self](int day) {
        if (auto* window = self.get()) window->OnClaimPrize(day);
    });
    initToken_ = dailyRewards->SubscribeInitialize([self](bool error) {
        if (auto* window = self.get()) window->OnInitialize(error);
    });
}

void DairRewardSystemPrefb::OnDisable() {
    // LateUpdate no longer does this job for a disabled component, so the main canvas is given
    // back here, and only if this window hid it.
    if (Canvas* main = MainCanvus.get(); main && hidMain_) main->SetEnabled(true);
    // With covering_ cleared, a window that is up after the next enable counts as a change and
    // covers the menu again.
    hidMain_ = covering_ = false;
    if (auto* calendar = dailyRewards.get()) {
        calendar->onClaimPrize.Unsubscribe(claimToken_);
        calendar->onInitialize.Unsubscribe(initToken_);
    }
}

// Catches changes made from outside, such as the menu switching this object's own canvas; a frame
// without a change returns early.
void DairRewardSystemPrefb::LateUpdate() { CoverMainCanvas(); }

void DairRewardSystemPrefb::CoverMainCanvas() {
    const Canvas* window = canvas.get();
    const Canvas* own = GetComponent<Canvas>();
    // Either canvas can take the window down: its own close button hides the inner one, while the
    // menu switches the one on this object.
    const bool up = window && window->gameObject().activeInHierarchy() && window->enabled() &&
                    (!own || own->enabled()) && isActiveAndEnabled();
    // Acting on changes alone protects the remembered state: a second pass while up would read the
    // canvas as already disabled and forget that it had been showing.
    if (up == covering_) return;
    covering_ = up;
    // The canvases behind are hidden while the window is up and given back as they were; the
    // timed window's canvas is the menu's to switch, so it comes back only if it was showing.
    Canvas* timed = nullptr;
    if (MainMenu* menu = MainMenu::Instance.get(); menu && menu->pnlTimeReward)
        timed = menu->pnlTimeReward->GetComponent<Canvas>();
    auto cover = [up](Canvas* behind, bool& hidden) {
        if (!behind) return;
        if (up) {
            // A canvas that was already off is remembered as false and stays off on closing. The
            // menu relies on this when it turns the timed window off just before calling
            // CoverMainCanvas.
            hidden = behind->enabled();
            behind->SetEnabled(false);
        } else if (hidden) {
            behind->SetEnabled(true);
            hidden = false;
        }
    };
    cover(MainCanvus.get(), hidMain_);
    cover(timed, hidTimed_);
}

void DairRewardSystemPrefb::OnInitialize(bool error) {
    if (error || !dailyRewards) return;
    // UpdateUI runs the calendar's CheckRewards, so it comes before availableDay is read below.
    UpdateUI();
    SetShown(canvas, dailyRewards->keepOpen && dailyRewards->availableDay > 0);
    CoverMainCanvas();
    SnapToReward();
    CheckTimeDifference();
    // ticking_ is never cleared, so a repeated initialise event does not start a second loop.
    if (!ticking_) {
        ticking_ = true;
        StartSequence(TickTime());
    }
}

Sequence DairRewardSystemPrefb::TickTime() {
    for (;;) {
        if (auto* calendar = dailyRewards.get()) calendar->TickTime();
        CheckTimeDifference();
        co_await NextFrame{};
    }
}

void DairRewardSystemPrefb::UpdateUI() {
    if (!dailyRewards) return;
    // The day numbers are brought up to date before the tiles are compared with them.
    dailyRewards->CheckRewards();
    bool claimable = false;
    for (const auto& ref : dailyRewardsUI) {
        DailyRewardUI* tile = ref.get();
        if (!tile) continue;
        // Tested first because the available day is also later than the last claimed one. With day
        // 3 claimed and day 4 available, tiles 1 to 3 are claimed, 4 is available and 5 onwards
        // must wait; an availableDay of 0 matches no tile.
        if (tile->day == dailyRewards->availableDay) {
            tile->state = DailyRewardUI::DailyRewardState::UNCLAIMED_AVAILABLE;
            claimable = true;
        } else if (tile->day > dailyRewards->lastClaimedDay) {
            tile->state = DailyRewardUI::DailyRewardState::UNCLAIMED_UNAVAILABLE;
        } else {
            tile->state = DailyRewardUI::DailyRewardState::CLAIMED;
        }
        tile->Refresh();
    }
    if (claimable) {
        SnapToReward();
        if (textTimeDue) textTimeDue->text = "You can claim your reward!";
    }
    readyToClaim = claimable;
    // Nothing to take before the next day falls due: the claim button says so by its look.
    if (buttonClaim) buttonClaim->interactable = claimable;
}

void DairRewardSystemPrefb::SnapToReward() {
    // Nothing to scroll to without tiles.
    if (dailyRewardsUI.empty() || !dailyRewards) return;
    if (dailyRewardsGroup) dailyRewardsGroup->Apply();
    const int last = std::max(0, dailyRewards->lastClaimedDay);
    // Day n sits at index n - 1, so the last claimed day used as an index gives the tile after it:
    // 3 claimed picks index 3, day 4. The clamp keeps the last tile once the whole list is
    // claimed. This needs the list in day order without gaps.
    DailyRewardUI* tile = dailyRewardsUI[std::size_t(std::min(last, int(dailyRewardsUI.size()) - 1))].get();
    if (!tile) return;
    GameObject* content = scrollRect && scrollRect->content ? &scrollRect->content->gameObject() : nullptr;
    const int children = content ? content->childCount() : 0;
    if (children == 0) return;
    // The fourth of seven children has sibling index 3 and gives 3 / 7, about 0.43. The return
    // above keeps the divisor from being zero.
    scrollPosition_ = float(tile->gameObject().SiblingIndex()) / float(children);
    scrollRect->SetVerticalNormalizedPosition(scrollPosition_);
}

void DairRewardSystemPrefb::CheckTimeDifference() {
    if (readyToClaim || !dailyRewards) return;
    const std::int64_t left = dailyRewards->GetTimeDifference();
    if (left > 0) {
        if (textTimeDue)
            textTimeDue->text =
                fmt::format("Come back in {} for your next reward", dailyRewards->GetFormattedTime(left));
    } else {
        // UpdateUI overwrites this with whether a tile is really claimable; if none is, the check
        // runs again on the next tick.
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
    }
}

void DairRewardSystemPrefb::claimreward() {
    if (dailyRewards) dailyRewards->ClaimPrize();
    readyToClaim = false;
    // Works out readyToClaim and the button's state afresh from the calendar after the claim.
    UpdateUI();
}

void DairRewardSystemPrefb::OnClaimPrize(int day) {
    SetShown(panelReward, true);
    // One branch is a temporary, so the expression yields a copy of the list that this reference
    // keeps alive until the method ends. The pointer below points into that copy and must not be
    // stored.
    const auto& rewards = dailyRewards ? dailyRewards->rewards : std::vector<Reward>{};
    const Reward* reward = day >= 1 && day <= int(rewards.size()) ? &rewards[std::size_t(day - 1)] : nullptr;
    if (imageReward && reward) imageReward->sprite = reward->sprite;
    if (imageReward)
        if (auto* animator = imageReward->GetComponent<Animator>())
            animator->Play(dailyRewards->lastClaimedDay < 6 ? "coin2" : "BoxOpenAnimation");
    // A day configured below 1 is the box, which pays 500.
    const int amount = reward && reward->reward >= 1 ? reward->reward : kBoxAmount;
    const int balance = SavedProgress::AddCoins(amount);
    if (textReward) textReward->text = fmt::format("You got {}!", amount);
    if (ScoreTxt) ScoreTxt->text = std::to_string(balance);
    if (ScoreTxtShop) ScoreTxtShop->text = std::to_string(balance);
    CoinFlight::LaunchToShown(ScoreTxtShop.get(), ScoreTxt.get(), imageReward ? &imageReward->gameObject() : nullptr);
}

void DairRewardSystemPrefb::CloseReward() {
    SetShown(panelReward, false);
    // With keepOpen set the calendar stays up behind the closed message; otherwise both go.
    SetShown(canvas, dailyRewards && dailyRewards->keepOpen);
    CoverMainCanvas();
    if (auto* source = GetComponent<AudioSource>(); source && !CoinClamSoud.empty())
        source->PlayOneShot(CoinClamSoud, 1);
}

void DairRewardSystemPrefb::CloseWindow() {
    SetShown(canvas, false);
    CoverMainCanvas();
}

}  // namespace quill
