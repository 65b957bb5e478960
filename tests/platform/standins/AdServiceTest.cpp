// The ad SDK stand-in: load timing and fill, ignored repeat loads, full-screen ads that stay
// until closed, events delivered between frames, ad views, and a key that is never traced.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/standins/AdService.h"

namespace quill::test {
namespace {

// Most tests start from an initialised SDK; initialisation reports at the next frame.
void Initialise(AdService& ads) {
    // Both steps run on whatever Engine::Get() returns, so the engine under test must be the
    // current one. On a fresh engine they leave the unscaled clock at 0.5.
    ads.InitializeSdk();
    Engine::Get().Step(0.25);
    Engine::Get().Step(0.25);
}

class AdServiceTest : public EngineTest {
protected:
    AdServiceTest() {
        platform.ads = std::make_shared<AdService>();
        ads().Attach(engine);
        Initialise(ads());
        // The time is worked out when the event fires, so it uses the start that SetUp stores
        // later. std::to_string writes six decimals, hence "@1.250000" for five quarter-second
        // frames.
        auto note = [this](std::string what) {
            events.push_back(what + "@" + std::to_string(engine.unscaledTime() - start));
        };
        for (auto f :
             {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec, AdFormat::AppOpen}) {
            const std::string name(FormatName(f));
            AdEvents& e = ads().Events(f);
            // The handlers capture by copy because they outlive both this loop pass and the
            // constructor; a reference to name or note would dangle by the time a test steps the
            // engine.
            e.OnAdLoadedEvent += [=](const std::string&, const AdInfo&) { note(name + ":loaded"); };
            e.OnAdLoadFailedEvent += [=](const std::string&, const AdErrorInfo& error) {
                note(name + ":failed:" + std::string(ErrorCodeName(error.code)));
            };
            e.OnAdDisplayedEvent += [=](const std::string&, const AdInfo&) { note(name + ":displayed"); };
            e.OnAdDisplayFailedEvent += [=](const std::string&, const AdErrorInfo& error, const AdInfo&) {
                note(name + ":display-failed:" + std::string(ErrorCodeName(error.code)));
            };
            e.OnAdHiddenEvent += [=](const std::string&, const AdInfo&) { note(name + ":hidden"); };
            e.OnAdReceivedRewardEvent +=
                [=](const std::string&, const AdReward&, const AdInfo&) { note(name + ":reward"); };
            // The ad record comes as a pointer and may be null, which is written as "none".
            e.OnAdRevenuePaidEvent += [=](const std::string& unit, const AdInfo* info) {
                note(name + ":revenue:" + unit + ":" + (info ? std::to_string(info->revenue) : "none"));
            };
        }
    }
    // GoogleTest calls this after the constructor, so the initialisation frames and their trace
    // entries are left out of the times and counts that tests check.
    void SetUp() override {
        start = engine.unscaledTime();
        trace.clear();
    }
    AdService& ads() { return *platform.ads; }
    // Hands over the events and empties the list, so each expectation covers only what came since
    // the previous call. A bare Events() throws away the ones a test does not care about.
    std::vector<std::string> Events() { return std::exchange(events, {}); }
    std::vector<std::string> events;
    double start = 0;  // event times are written from the end of the initialisation
};

TEST_F(AdServiceTest, LoadCompletesOneSecondOfUnscaledTimeLaterAsTheFillSays) {
    struct Case {
        bool fill;
        std::string expected;
    };
    for (const Case& c :
         {Case{true, "interstitial:loaded@1.500000"}, Case{false, "interstitial:failed:NoFill@1.500000"}}) {
        SCOPED_TRACE(c.fill);
        Platform local;
        local.prefs = store.get();
        // A second engine beside the fixture's, so each case starts from time zero. Initialise
        // takes it to 0.5 and the load adds 1, which gives the expected 1.5.
        Engine e(local);
        local.ads = std::make_shared<AdService>();
        local.ads->Attach(e);
        std::vector<std::string> seen;
        local.ads->Events(AdFormat::Interstitial).OnAdLoadedEvent +=
            [&](const std::string&, const AdInfo&) { seen.push_back("loaded@" + std::to_string(e.unscaledTime())); };
        local.ads->Events(AdFormat::Interstitial).OnAdLoadFailedEvent += [&](const std::string&,
                                                                             const AdErrorInfo& err) {
            seen.push_back("failed:" + std::string(ErrorCodeName(err.code)) + "@" + std::to_string(e.unscaledTime()));
        };
        local.ads->SetFill("interstitial", c.fill);
        Initialise(*local.ads);
        e.SetTimeScale(0);  // loads run on real time, so a paused game still gets its ads
        local.ads->Load(AdFormat::Interstitial, "unit");
        // These steps reach only 1.25, a quarter second short of the due time; the fourth one
        // below lands on it.
        for (int i = 0; i < 3; ++i) e.Step(0.25);
        EXPECT_TRUE(seen.empty());
        EXPECT_FALSE(local.ads->IsReady(AdFormat::Interstitial, "unit"));
        e.Step(0.25);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ("interstitial:" + seen[0], c.expected);
        EXPECT_EQ(local.ads->IsReady(AdFormat::Interstitial, "unit"), c.fill);
    }
}

TEST_F(AdServiceTest, LoadWhileLoadingOrReadyIsIgnoredButTraced) {
    ads().Load(AdFormat::Rewarded, "r");
    Frames(2);
    // Asked at 0.5. Had it restarted the load, the event would come at 1.5 instead of 1.0.
    ads().Load(AdFormat::Rewarded, "r");  // under way: ignored, completes at the first due time
    Frames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded:loaded@1.000000"}));
    ads().Load(AdFormat::Rewarded, "r");  // ready: ignored
    // Two seconds, twice what a load takes, so a repeat load that was wrongly accepted would have
    // reported by now.
    Frames(8);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(TraceOf("ads").size(), 3u);
    EXPECT_EQ(ads().Calls("load", "rewarded"), 3);
}

TEST_F(AdServiceTest, ShownAdStaysUntilClosedThenIsUsedUp) {
    ads().Load(AdFormat::Rewarded, "r");
    Frames(4);
    Events();
    EXPECT_FALSE(ads().GrantReward());
    ads().Show(AdFormat::Rewarded, "r");
    EXPECT_TRUE(Events().empty()) << "events wait for the next frame";
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded:displayed@1.250000"}));
    // Ten seconds on screen show that the ad does not close by itself. They also move the clock
    // from 1.25 to 11.25, so the reward and the closing are reported at 11.5.
    Frames(40);
    ASSERT_TRUE(ads().OnScreen());
    EXPECT_EQ(ads().OnScreen()->format, AdFormat::Rewarded);
    EXPECT_TRUE(ads().GrantReward());
    EXPECT_FALSE(ads().GrantReward()) << "one reward per video";
    EXPECT_TRUE(ads().CloseFullScreen());
    EXPECT_FALSE(ads().CloseFullScreen());
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded:reward@11.500000", "rewarded:hidden@11.500000"}));
    EXPECT_FALSE(ads().IsReady(AdFormat::Rewarded, "r"));
    ads().Show(AdFormat::Rewarded, "r");
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded:display-failed:FullscreenAdNotReady@11.750000"}));
}

TEST_F(AdServiceTest, FailedDisplayUsesTheAdUpAndArmsOnlyTheNextShowOfItsFormat) {
    ads().Load(AdFormat::Interstitial, "i");
    ads().Load(AdFormat::AppOpen, "a");
    Frames(4);
    Events();
    ads().FailNextDisplay("interstitial");
    ads().Show(AdFormat::AppOpen, "a");
    // Closing works before the displayed event has been delivered: the screen state changes at
    // once while the events queue up, so all three arrive in the same frame, in the order of the
    // calls.
    ads().CloseFullScreen();
    ads().Show(AdFormat::Interstitial, "i");
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"appopen:displayed@1.250000", "appopen:hidden@1.250000",
                                                  "interstitial:display-failed:AdDisplayFailed@1.250000"}));
    EXPECT_FALSE(ads().OnScreen());
    EXPECT_FALSE(ads().IsReady(AdFormat::Interstitial, "i"));
}

TEST_F(AdServiceTest, RevenueComesWithOrWithoutAnAdRecordForTheFormatsUnit) {
    ads().Create(AdFormat::Banner, "b", AdViewPosition::TopCenter);
    // Only the format is named here; the unit "b" in the events is the one given to Create.
    ads().PayRevenue("banner", 0.25);
    ads().PayRevenue("banner", std::nullopt);
    Frames(1);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"banner:revenue:b:0.250000@0.250000", "banner:revenue:b:none@0.250000"}));
}

TEST(AdServiceInitTest, InitialisationReportsOnALaterFrameAndTheKeyIsNeverTraced) {
    Platform platform;
    auto store = PreferencesStore::OpenInMemory();
    platform.prefs = store.get();
    std::vector<nlohmann::json> trace;
    platform.traceSink = [&](std::string_view, nlohmann::json fields) { trace.push_back(std::move(fields)); };
    // Declared after the platform, the store and the trace vector so that it is destroyed before
    // them; the trace sink holds a reference to that vector.
    Engine engine(platform);
    AdService ads;
    ads.Attach(engine);
    int initialised = 0;
    ads.OnSdkInitializedEvent += [&](const SdkConfiguration&) { ++initialised; };
    ads.SetSdkKey("very-secret-key");
    ads.Load(AdFormat::AppOpen, "a");  // held until the SDK is ready
    ads.InitializeSdk();
    ads.InitializeSdk();
    EXPECT_EQ(initialised, 0);
    EXPECT_FALSE(ads.IsInitialized());
    // Initialisation reports on the first step, at 0.25, and the held load counts its second from
    // there. It is due at 1.25, which takes the fifth step.
    for (int i = 0; i < 4; ++i) engine.Step(0.25);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_FALSE(ads.IsReady(AdFormat::AppOpen, "a")) << "1 s after the initialisation, not after the ask";
    engine.Step(0.25);
    EXPECT_TRUE(ads.IsReady(AdFormat::AppOpen, "a"));
    EXPECT_EQ(ads.sdkKey(), "very-secret-key");
    for (auto& e : trace) EXPECT_EQ(e.dump().find("very-secret-key"), std::string::npos) << e.dump();
    // The key, the load and the two initialisations are four calls but only three entries. The
    // second initialisation is traced yet does not report again.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[1], (nlohmann::json{{"op", "init"}, {"format", ""}, {"unit", ""}}));
}

TEST_F(AdServiceTest, AdViewsLoadByThemselvesStartHiddenAndRetryAfterNoFill) {
    ads().SetFill("mrec", false);
    ads().Create(AdFormat::Mrec, "m", AdViewPosition::CenterLeft);
    // Showing is asked for before anything has loaded. The view remembers it, so visible is true
    // below while loaded is still false.
    ads().ShowAdView(AdFormat::Mrec, "m");
    Frames(4);
    EXPECT_EQ(Events(), (std::vector<std::string>{"mrec:failed:NoFill@1.000000"}));
    ASSERT_TRUE(ads().AdView(AdFormat::Mrec));
    EXPECT_EQ(ads().AdView(AdFormat::Mrec)->position, AdViewPosition::CenterLeft);
    EXPECT_TRUE(ads().AdView(AdFormat::Mrec)->visible);
    EXPECT_FALSE(ads().AdView(AdFormat::Mrec)->loaded);
    ads().SetFill("mrec", true);
    // Ten seconds, just enough for the retry to deliver at 11.0 after the failure at 1.0, with no
    // further call from the test.
    Frames(40);
    EXPECT_EQ(Events(), (std::vector<std::string>{"mrec:loaded@11.000000"}));
    EXPECT_TRUE(ads().AdView(AdFormat::Mrec)->loaded);
    ads().HideAdView(AdFormat::Mrec, "m");
    EXPECT_FALSE(ads().AdView(AdFormat::Mrec)->visible);
    EXPECT_FALSE(ads().AdView(AdFormat::Banner));
    // The loads a view starts by itself leave no entry; only the calls made by the test are
    // traced.
    std::vector<std::string> ops;
    for (auto& t : TraceOf("ads")) ops.push_back(t["op"].get<std::string>() + "/" + t["format"].get<std::string>());
    EXPECT_EQ(ops, (std::vector<std::string>{"create/mrec", "mrec-show/mrec", "mrec-hide/mrec"}));
}

}  // namespace
}  // namespace quill::test
