// The app-open presenter and the resume rule of the ad manager that leads to it.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"

namespace quill::test {
namespace {

TEST_F(AdsTest, ResumeShowsTheReadyAdHidingTheBannerAndMrecAndOnlyTheBannerReturns) {
    auto& m = ReadyManager();
    m.ShowNative();
    engine.SendApplicationPause(true);
    EXPECT_FALSE(ads().OnScreen()) << "a pause brings no ad";
    engine.SendApplicationPause(false);
    ASSERT_TRUE(ads().OnScreen());
    EXPECT_EQ(ads().OnScreen()->format, AdFormat::AppOpen);
    EXPECT_FALSE(ads().AdView(AdFormat::Banner)->visible);
    EXPECT_FALSE(ads().AdView(AdFormat::Mrec)->visible);
    ads().CloseFullScreen();
    Frames(1);
    EXPECT_TRUE(ads().AdView(AdFormat::Banner)->visible);
    EXPECT_FALSE(ads().AdView(AdFormat::Mrec)->visible);

    // Used up: the next resume only asks for a load; the one after shows the new ad.
    trace.clear();
    engine.SendApplicationPause(false);
    EXPECT_FALSE(ads().OnScreen());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"load/appopen@1.750"}));
    Frames(4);
    engine.SendApplicationPause(false);
    EXPECT_TRUE(ads().OnScreen());
}

TEST_F(AdsTest, NoAppOpenAdWithinFourSecondsOfAFullScreenAdClosing) {
    struct Case {
        int quarterSeconds;
        bool shows;
    };
    auto& m = ReadyManager();
    for (const Case& c : {Case{12, false}, Case{20, true}}) {
        SCOPED_TRACE(c.quarterSeconds);
        m.ShowInterStial();
        Frames(1);
        engine.SendApplicationPause(false);
        EXPECT_NE(ads().OnScreen()->format, AdFormat::AppOpen) << "the return from the ad itself";
        ads().CloseFullScreen();
        Frames(1 + c.quarterSeconds);
        engine.SendApplicationPause(false);
        EXPECT_EQ(bool(ads().OnScreen()), c.shows);
        ads().CloseFullScreen();
        Frames(1);
    }
}

// A resume in the same frame as an interstitial's show, before its displayed event: the app-open
// ad cannot come on screen over it, and the banner it hid is back, also after the ad closes.
TEST_F(AdsTest, ResumeInTheFrameOfAnInterstitialShowLeavesTheBannerVisible) {
    auto& m = ReadyManager();
    m.ShowInterStial();
    engine.SendApplicationPause(false);
    Frames(1);
    ASSERT_EQ(ads().OnScreen()->format, AdFormat::Interstitial);
    ads().CloseFullScreen();
    Frames(1);
    EXPECT_TRUE(ads().AdView(AdFormat::Banner)->visible);
    Frames(5 * 4);
    engine.SendApplicationPause(false);
    EXPECT_EQ(ads().OnScreen()->format, AdFormat::AppOpen) << "the app-open ad was not used up";
}

}  // namespace
}  // namespace quill::test
