#pragma once
// The daily reward window over the rewards kit's calendar: one tile per day, the claim button,
// the reward message, and the time until the next day falls due. A claim pays its coins once,
// from the calendar's claim event.
#include <string>
#include <vector>

#include "frontend/DailyRewardUI.h"
#include "platform/core/Component.h"
#include "platform/kits/rewards/DailyRewards.h"
#include "platform/ui/Ui.h"

namespace quill {

class DairRewardSystemPrefb : public Component {
public:
    static constexpr int kBoxAmount = 500;

    Ref<Canvas> MainCanvus;
    Ref<Canvas> canvas;
    ObjectRef dailyRewardPrefab;
    std::string CoinClamSoud;
    Ref<Text> ScoreTxt;
    Ref<Text> ScoreTxtShop;
    ObjectRef ChildPanel;
    ObjectRef panelReward;
    Ref<Text> textReward;
    Ref<Button> buttonCloseReward;
    Ref<Image> imageReward;
    Ref<Button> buttonClaim;
    Ref<Button> buttonClose;
    Ref<Button> buttonCloseWindow;
    Ref<Text> textTimeDue;
    Ref<GridLayoutGroup> dailyRewardsGroup;
    Ref<ScrollRect> scrollRect;
    bool readyToClaim = false;
    std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
    Ref<DailyRewards> dailyRewards;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void claimreward();
    void CloseReward();
    void CloseWindow();
    void UpdateUI();
    void SnapToReward();
    void CheckTimeDifference();
    // The scroll view's vertical position in [0, 1], as the last snap set it.
    float scrollPosition() const { return scrollPosition_; }
    // While the window is up the menu's canvases behind it (the main one and the timed window's)
    // are neither drawn nor tapped: the window covers them, and drawing them under a full-screen
    // dimmer kept a software renderer below 60 frames a second.
    void CoverMainCanvas();

    static void Declare(TypeBuilder<DairRewardSystemPrefb>& d) {
        d.Field("MainCanvus", &DairRewardSystemPrefb::MainCanvus)
            .Field("canvas", &DairRewardSystemPrefb::canvas)
            .Field("dailyRewardPrefab", &DairRewardSystemPrefb::dailyRewardPrefab)
            .Field("CoinClamSoud", &DairRewardSystemPrefb::CoinClamSoud)
            .Field("ScoreTxt", &DairRewardSystemPrefb::ScoreTxt)
            .Field("ScoreTxtShop", &DairRewardSystemPrefb::ScoreTxtShop)
            .Field("ChildPanel", &DairRewardSystemPrefb::ChildPanel)
            .Field("panelReward", &DairRewardSystemPrefb::panelReward)
            .Field("textReward", &DairRewardSystemPrefb::textReward)
            .Field("buttonCloseReward", &DairRewardSystemPrefb::buttonCloseReward)
            .Field("imageReward", &DairRewardSystemPrefb::imageReward)
            .Field("buttonClaim", &DairRewardSystemPrefb::buttonClaim)
            .Field("buttonClose", &DairRewardSystemPrefb::buttonClose)
            .Field("buttonCloseWindow", &DairRewardSystemPrefb::buttonCloseWindow)
            .Field("textTimeDue", &DairRewardSystemPrefb::textTimeDue)
            .Field("dailyRewardsGroup", &DairRewardSystemPrefb::dailyRewardsGroup)
            .Field("scrollRect", &DairRewardSystemPrefb::scrollRect)
            .Field("readyToClaim", &DairRewardSystemPrefb::readyToClaim)
            .Field("dailyRewardsUI", &DairRewardSystemPrefb::dailyRewardsUI)
            .Field("dailyRewards", &DairRewardSystemPrefb::dailyRewards)
            .Field("scrollPosition", &DairRewardSystemPrefb::scrollPosition_);
        d.Method("claimreward", &DairRewardSystemPrefb::claimreward)
            .Method("CloseReward", &DairRewardSystemPrefb::CloseReward)
            .Method("CloseWindow", &DairRewardSystemPrefb::CloseWindow)
            .Method("UpdateUI", &DairRewardSystemPrefb::UpdateUI)
            .Method("SnapToReward", &DairRewardSystemPrefb::SnapToReward)
            .Method("CheckTimeDifference", &DairRewardSystemPrefb::CheckTimeDifference);
    }

private:
    void OnInitialize(bool error);
    void OnClaimPrize(int day);
    Sequence TickTime();

    int claimToken_ = 0;
    int initToken_ = 0;
    bool ticking_ = false;
    bool covering_ = false;
    bool hidMain_ = false;
    bool hidTimed_ = false;
    float scrollPosition_ = 1;
};

}  // namespace quill
