// The ad manager's own rules where a scenario cannot look: the set-up order, the callbacks of
// rewarded videos, the exact impression report, the retry schedule and the toast.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/services/PlayerPrefs.h"

namespace quill::test {
namespace {

TEST_F(AdsTest, StartUpInitialisesOnceThenSetsUpEachFormatInOrder) {
    Manager();
    Frames(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"init/@0.250", "load/appopen@0.250", "load/interstitial@0.500",
                                                 "load/rewarded@0.500", "create/banner@0.500", "create/mrec@0.500",
                                                 "banner-show/banner@0.500"}));
    EXPECT_EQ(ads().sdkKey(), "key");
    const auto banner = ads().AdView(AdFormat::Banner);
    const auto mrec = ads().AdView(AdFormat::Mrec);
    ASSERT_TRUE(banner && mrec);
    EXPECT_EQ(banner->position, AdViewPosition::TopCenter);
    EXPECT_EQ(mrec->position, AdViewPosition::CenterLeft);
    EXPECT_TRUE(banner->visible);
    EXPECT_FALSE(mrec->visible);
}

TEST_F(AdsTest, SecondManagerRemovesItselfAndTouchesNothing) {
    auto& first = Manager();
    Frames(1);
    auto& second = Manager();
    GameObject* secondObject = &second.gameObject();
    const ObjectRef secondRef(secondObject);
    Frames(8);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MaxSDKManager::instance.get(), &first);
    EXPECT_EQ(AppOpenManager::Instance.get(), first.GetComponent<AppOpenManager>());
    EXPECT_EQ(Calls("init").size(), 1u);
    EXPECT_EQ(Calls("load", "appopen").size(), 1u);
}

TEST_F(AdsTest, OfflineAtTheFirstFrameMeansNoAdsForTheRun) {
    platform.reachability = 0;
    auto& m = Manager();
    Frames(1);
    platform.reachability = 1;
    Frames(8);
    m.ShowInterStial();
    m.BTN_ShowVideo();
    m.ShowTopBanner();
    m.ShowNative();
    Frames(8);
    EXPECT_TRUE(Logged("Check internet connection"));
    EXPECT_FALSE(ads().IsInitialized());
    // Requests made after going online reach an SDK that never initialises: loads are held,
    // nothing is created, nothing is shown, and the banner request has nothing to act on.
    EXPECT_TRUE(Calls("show").empty());
    EXPECT_TRUE(Calls("create").empty());
    EXPECT_FALSE(ads().OnScreen());
    EXPECT_FALSE(ads().AdView(AdFormat::Banner));
    for (auto f : {AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_FALSE(ads().IsReady(f, "inter") || ads().IsReady(f, "reward"));
    engine.SendApplicationPause(false);
    EXPECT_TRUE(Calls("show").empty()) << "the app-open ad never loads either";
}

TEST_F(AdsTest, RetriesDoubleFromTwoToSixtyFourSecondsPerFormatAndResetOnSuccess) {
    ads().SetFill("interstitial", false);
    ads().SetFill("rewarded", false);
    auto& m = Manager();
    Frames(2);
    // Each failure comes 1 s after its load; the retry follows after the back-off delay.
    double t = 0.5;
    std::vector<std::string> expected{"load/interstitial@0.500"};
    for (int delay : {2, 4, 8, 16, 32, 64, 64, 64}) {
        t += 1 + delay;
        expected.push_back("load/interstitial@" + std::to_string(t).substr(0, 5));
    }
    // Both first loads failed at 1.5 s; the rewarded video's retry 2 s later succeeds, while the
    // interstitial's delays go on doubling on their own counter.
    Frames(4);
    EXPECT_EQ(m.rewardedRetryAttempt, 1);
    ads().SetFill("rewarded", true);
    Frames(int((t - 0.5) * 4) + 1 - 4);
    EXPECT_EQ(Calls("load", "interstitial"), expected);
    EXPECT_EQ(m.interstitialRetryAttempt, 8);
    EXPECT_EQ(m.rewardedRetryAttempt, 0) << "the rewarded video's success resets its own counter only";
    EXPECT_EQ(Calls("load", "rewarded"), (std::vector<std::string>{"load/rewarded@0.500", "load/rewarded@3.500"}));

    ads().SetFill("interstitial", true);
    Frames(64 * 4 + 8);
    EXPECT_EQ(m.interstitialRetryAttempt, 0);
    ads().SetFill("interstitial", false);
    trace.clear();
    m.ShowInterStial();  // ready: shown, then closed, and the next load fails
    Frames(1);
    ads().CloseFullScreen();
    Frames(1 + 4 + 2 * 4 + 1);
    EXPECT_EQ(Calls("load", "interstitial").size(), 2u) << "the failure after a success waits 2 s again";
    EXPECT_EQ(m.interstitialRetryAttempt, 1);
}

// The failure counters stop at the top of their range; the delay stays 64 s.
TEST_F(AdsTest, RetryCountersHoldAtTheTopOfTheirRange) {
    ads().SetFill("interstitial", false);
    ads().SetFill("rewarded", false);
    auto& m = Manager();
    m.interstitialRetryAttempt = 2147483646;
    m.rewardedRetryAttempt = 2147483647;
    Frames(2 + 4 + 64 * 4 + 4 + 64 * 4 + 1);  // two failures of each, and the second retry
    EXPECT_EQ(m.interstitialRetryAttempt, 2147483647);
    EXPECT_EQ(m.rewardedRetryAttempt, 2147483647);
    EXPECT_EQ(Calls("load", "interstitial").size(), 3u) << "retried after 64 s each time";
}

// A retry that fell due while the device was offline tries again later, so the rewarded video
// is back once the device is online: nothing else would ask for it.
TEST_F(AdsTest, RewardedVideoComesBackAfterARetryFellDueWhileOffline) {
    ads().SetFill("rewarded", false);
    auto& m = Manager();
    Frames(2 + 4);  // the first load at 0.5 s fails at 1.5 s; the retry is due at 3.5 s
    platform.reachability = 0;
    Frames(4 * 4);  // the retry finds the device offline
    EXPECT_EQ(Calls("load", "rewarded").size(), 1u);
    ads().SetFill("rewarded", true);
    platform.reachability = 2;
    Frames(4 * 4);
    EXPECT_TRUE(ads().IsReady(AdFormat::Rewarded, "reward"));
    EXPECT_EQ(m.rewardedRetryAttempt, 0);
    int rewards = 0;
    m.ShowRewardedAd([&] { ++rewards; });
    Frames(1);
    ads().GrantReward();
    Frames(1);
    EXPECT_EQ(rewards, 1);

    // A video closed while offline: its load waits for the connection the same way.
    platform.reachability = 0;
    ads().CloseFullScreen();
    Frames(2);
    platform.reachability = 2;
    Frames(4 * 4);
    EXPECT_TRUE(ads().IsReady(AdFormat::Rewarded, "reward"));
}

// isAppState covers every full-screen ad on screen: the delayed SetAppState of an earlier ad's
// close does not end it while a later ad shows, so a resume then brings no app-open ad.
TEST_F(AdsTest, EarlierCloseDoesNotEndTheGraceOfALaterAdOnScreen) {
    auto& m = ReadyManager();
    m.ShowInterStial();
    Frames(1);
    ads().CloseFullScreen();
    Frames(1);  // SetAppState due 4 s after this close
    Frames(2 * 4);
    m.ShowRewardedAd([] {});
    Frames(1);
    ASSERT_EQ(ads().OnScreen()->format, AdFormat::Rewarded);
    Frames(3 * 4);  // past the first close's 4 s
    EXPECT_TRUE(m.isAppState);
    engine.SendApplicationPause(false);
    EXPECT_EQ(ads().OnScreen()->format, AdFormat::Rewarded);
    EXPECT_EQ(Calls("show", "appopen").size(), 0u);
    ads().CloseFullScreen();
    Frames(1 + 3 * 4);
    EXPECT_TRUE(m.isAppState) << "3 s after the video closed";
    Frames(4 + 1);
    EXPECT_FALSE(m.isAppState);
}

TEST_F(AdsTest, RewardCallsTheStoredCallbackAndSetsWatchYes) {
    auto& m = ReadyManager();
    int first = 0, second = 0;
    m.ShowRewardedAd([&] { ++first; });
    Frames(1);
    EXPECT_TRUE(m.isAppState);
    ads().GrantReward();
    ads().CloseFullScreen();
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("WatchYes"), 1);
    EXPECT_TRUE(bool(m.CallBack)) << "a reward does not clear the callback";

    // Not ready (the next video is still loading): the callback is dropped, nothing else happens.
    PlayerPrefs::SetInt("WatchYes", 0);
    trace.clear();
    m.ShowRewardedAd([&] { ++second; });
    EXPECT_TRUE(Calls().empty());
    Frames(8);
    // BTN_ShowVideo installs an empty callback: the earlier caller gets nothing more.
    m.BTN_ShowVideo();
    Frames(1);
    ads().GrantReward();
    ads().CloseFullScreen();
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("WatchYes"), 1);
    EXPECT_FALSE(bool(m.CallBack));
}

TEST_F(AdsTest, ClosedOrFailedVideoCallsNothingAndLoadsAgain) {
    auto& m = ReadyManager();
    int rewards = 0;
    m.ShowRewardedAd([&] { ++rewards; });
    Frames(1);
    ads().CloseFullScreen();
    trace.clear();
    Frames(1);
    EXPECT_EQ(Calls("load", "rewarded").size(), 1u);
    EXPECT_TRUE(m.isAppState);
    Frames(16);
    EXPECT_FALSE(m.isAppState) << "4 s after the close";

    ads().FailNextDisplay("rewarded");
    m.ShowRewardedAd([&] { ++rewards; });
    trace.clear();
    Frames(1);
    EXPECT_EQ(Calls("load", "rewarded").size(), 1u) << "a failed display loads again at once";
    EXPECT_FALSE(m.isAppState);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("WatchYes"));
}

TEST_F(AdsTest, OfflineRewardedRequestShowsTheNoticeAndStoresNothing) {
    auto& m = ReadyManager();
    platform.reachability = 0;
    trace.clear();
    m.ShowRewardedAd([] {});
    EXPECT_TRUE(m.videonotavailable->activeSelf());
    EXPECT_FALSE(bool(m.CallBack));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AdsTest, EveryRevenueEventReportsTheSameImpressionWithItsValue) {
    ReadyManager();
    for (auto format : {"interstitial", "rewarded", "banner", "mrec"}) ads().PayRevenue(format, 0.125);
    ads().PayRevenue("banner", std::nullopt);
    Frames(1);
    const auto reports = TraceOf("analytics");
    ASSERT_EQ(reports.size(), 4u);
    const nlohmann::json params = nlohmann::json::array(
        {{"ad_platform", "admob"}, {"ad_format", "RewardedAd"}, {"currency", "USD"}, {"value", 0.125}});
    for (auto& r : reports) {
        EXPECT_EQ(r["name"], "ad_impression");
        EXPECT_EQ(r["params"], params);
    }
}

TEST_F(AdsTest, ToastRunsOnTheUiThreadOnAndroidOnly) {
    auto& m = ReadyManager();
    m.MyShowToastMethod();
    Frames(1);
    EXPECT_TRUE(TraceOf("toast").empty());
    EXPECT_FALSE(m.currentActivity);

    platform.kind = PlatformKind::Android;
    m.MyShowToastMethod();
    Frames(1);
    EXPECT_TRUE(Logged("Running on UI thread"));
    ASSERT_EQ(TraceOf("toast").size(), 1u);
    EXPECT_EQ(TraceOf("toast")[0]["text"], "Rewarded Video Not Loaded! Please Try Again Later");
    EXPECT_EQ(m.toastString, "Rewarded Video Not Loaded! Please Try Again Later");
    EXPECT_TRUE(m.currentActivity);
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

TEST_F(AdsTest, RetryWaitsInScaledTimeSoAPausedGameHoldsIt) {
    ads().SetFill("rewarded", false);
    Manager();
    Frames(2);  // the first load at 0.5 s
    Frames(4);  // failed at 1.5 s: retry due 2 s of scaled time later
    engine.SetTimeScale(0);
    Frames(40);  // ten real seconds
    EXPECT_EQ(Calls("load", "rewarded").size(), 1u);
    engine.SetTimeScale(1);
    Frames(7);
    EXPECT_EQ(Calls("load", "rewarded").size(), 1u);
    Frames(1);
    EXPECT_EQ(Calls("load", "rewarded").size(), 2u);
}

}  // namespace
}  // namespace quill::test
