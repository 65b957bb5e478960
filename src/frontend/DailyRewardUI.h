/*
 * Holds a tile's scene references, its day data and its display state. The owner is expected to
 * fill in day and reward before Initialize, and to set state before Refresh, because both methods
 * only copy those fields to the screen. Changing a field afterwards shows nothing until the
 * matching method runs again.
 */
#pragma once
// One tile of the daily reward calendar: its day, its reward and its state, drawn in the three
// colours of an available, a later and a claimed day. A tap on an available tile claims it.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/kits/rewards/Reward.h"
#include "platform/ui/Ui.h"

namespace quill {

class DailyRewards;
class DairRewardSystemPrefb;

class DailyRewardUI : public Component {
public:
    enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

    // Adds the unit after the amount, and matters only for rewards of at least 1.
    bool showRewardName = false;
    // The one object that carries both the calendar and its window; Window and Calendar search it
    // on each call.
    ObjectRef DailyRewardSystemPrefeb;
    std::string CoinGotSound;
    std::string BoxOpenSound;
    ObjectRef claimimage;
    Ref<Text> textDay;
    Ref<Text> textReward;
    Ref<Image> imageRewardBackground;
    Ref<Image> imageReward;
    std::string BoxImage;
    // Background of a claimed tile.
    glm::vec4 colorClaim{0.55f, 0.55f, 0.55f, 1};
    // Background of a tile that can be claimed now, despite the similar name of the next field.
    glm::vec4 unclaimed{1, 0.85f, 0.35f, 1};
    // Background of a tile whose day is still to come. Awake replaces this default when
    // imageReward is set.
    glm::vec4 colorUnclaimed{1, 1, 1, 1};
    int day = 0;
    Reward reward;
    // Starts as not claimable, so a tile refreshed before its state is set does not accept taps.
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    // Set by Refresh and not cleared by this class; until then Update leaves the animator alone.
    bool BoxOpen = false;

    void Awake() override;
    void Update() override;

    void Initialize();
    void Refresh();
    void OnClaimClick();

    static void Declare(TypeBuilder<DailyRewardUI>& d) {
        d.Field("showRewardName", &DailyRewardUI::showRewardName)
            .Field("DailyRewardSystemPrefeb", &DailyRewardUI::DailyRewardSystemPrefeb)
            .Field("CoinGotSound", &DailyRewardUI::CoinGotSound)
            .Field("BoxOpenSound", &DailyRewardUI::BoxOpenSound)
            .Field("claimimage", &DailyRewardUI::claimimage)
            .Field("textDay", &DailyRewardUI::textDay)
            .Field("textReward", &DailyRewardUI::textReward)
            .Field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
            .Field("imageReward", &DailyRewardUI::imageReward)
            .Field("BoxImage", &DailyRewardUI::BoxImage)
            .Field("colorClaim", &DailyRewardUI::colorClaim)
            .Field("unclaimed", &DailyRewardUI::unclaimed)
            .Field("colorUnclaimed", &DailyRewardUI::colorUnclaimed)
            .Field("day", &DailyRewardUI::day)
            .Field("reward", &DailyRewardUI::reward)
            .Field("state", &DailyRewardUI::state)
            .Field("BoxOpen", &DailyRewardUI::BoxOpen);
        d.Method("Initialize", &DailyRewardUI::Initialize)
            .Method("Refresh", &DailyRewardUI::Refresh)
            .Method("OnClaimClick", &DailyRewardUI::OnClaimClick);
    }

private:
    // Both lookups give null when the object or the component is absent, so callers must check the
    // result.
    DairRewardSystemPrefb* Window() const;
    DailyRewards* Calendar() const;
};

}  // namespace quill
