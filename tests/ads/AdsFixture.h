#pragma once
// A headless app with the ad and analytics stand-ins and one ad manager (with its app-open
// presenter), stepped in quarter-second frames so that due times fall exactly on frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AppOpenManager.h"
#include "ads/MaxSDKManager.h"
#include "platform/EngineFixture.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AnalyticsService.h"

namespace quill::test {

class AdsTest : public EngineTest {
protected:
    AdsTest() {
        platform.ads = std::make_shared<AdService>();
        platform.ads->Attach(engine);
        platform.analytics = std::make_shared<AnalyticsService>(platform);
        platform.analytics->Attach(engine);
        platform.traceSink = [this](std::string_view kind, nlohmann::json fields) {
            fields["time"] = engine.time();
            trace.push_back({std::string(kind), std::move(fields)});
        };
    }

    MaxSDKManager& Manager() {
        GameObject& o = engine.CreateDormant("AdManager", nullptr);
        auto& m = o.AddComponent<MaxSDKManager>();
        o.AddComponent<AppOpenManager>();
        m.MaxSdkKey = "key";
        m.InterstitialAdUnitId = "inter";
        m.RewardedAdUnitId = "reward";
        m.BannerAdUnitId = "banner";
        m.MRecAdUnitId = "mrec";
        GameObject& panel = engine.CreateDormant("videonotavailable", &o);
        panel.SetActive(false);
        m.videonotavailable = &panel;
        engine.Wake(o);
        return m;
    }

    // Start-up, SDK initialisation and the first loads: every format ready at 1.25 s.
    MaxSDKManager& ReadyManager() {
        auto& m = Manager();
        Frames(6);
        return m;
    }

    // "op/format@time" for the ad calls so far.
    std::vector<std::string> Calls(std::string_view op = {}, std::string_view format = {}) const {
        std::vector<std::string> out;
        for (auto& e : trace) {
            if (e.kind != "ads") continue;
            const auto o = e.fields["op"].get<std::string>(), f = e.fields["format"].get<std::string>();
            if ((op.empty() || o == op) && (format.empty() || f == format))
                out.push_back(o + "/" + f + "@" + std::to_string(e.fields["time"].get<double>()).substr(0, 5));
        }
        return out;
    }

    AdService& ads() { return *platform.ads; }
};

}  // namespace quill::test
