#pragma once
// The game's one ad manager: initialises the ad-mediation SDK once per run, keeps an
// interstitial and a rewarded video loaded (failed loads retried with a doubling delay),
// creates the banner (top centre) and the MREC (centre left), passes a rewarded video's reward
// to the caller's callback, reports every paid impression, and asks the app-open presenter for
// an ad when the app comes back to the foreground.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AndroidUiThread.h"

namespace quill {

// Callbacks and the activity handle are set by code, never by scene files; the table shows
// only whether one is held.
template <>
struct Codec<std::function<void()>> {
    static std::string Name() { return "callback"; }
    static Value Get(const std::function<void()>& v) { return bool(v); }
    static std::string Set(std::function<void()>&, const Value&) { return "a callback is set by code"; }
    static std::string Load(std::function<void()>&, const JsonNode&, LoadContext&) {
        return "a callback is set by code";
    }
};
template <>
struct Codec<std::shared_ptr<AndroidUiThread>> {
    static std::string Name() { return "activity"; }
    static Value Get(const std::shared_ptr<AndroidUiThread>& v) { return bool(v); }
    static std::string Set(std::shared_ptr<AndroidUiThread>&, const Value&) { return "the activity is set by code"; }
    static std::string Load(std::shared_ptr<AndroidUiThread>&, const JsonNode&, LoadContext&) {
        return "the activity is set by code";
    }
};

class MaxSDKManager : public Component {
public:
    static inline Ref<MaxSDKManager> instance;

    std::function<void()> CallBack;
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    ObjectRef videonotavailable;
    bool isAppState = false;
    std::string toastString;
    std::shared_ptr<AndroidUiThread> currentActivity;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ShowInterStial();
    bool IsInterLoaded();
    void ShowRewardedAd(std::function<void()> callback);
    void BTN_ShowVideo();
    void ShowTopBanner();
    void HideTopBanner();
    void ShowNative();
    void HideNative();
    void LoadInterstitial();
    void LoadRewardedAd();
    void SetAppState();
    void MyShowToastMethod();

    static void Declare(TypeBuilder<MaxSDKManager>& d) {
        d.Static("instance", &MaxSDKManager::instance, StaticAccess::ReadOnly)
            .Field("CallBack", &MaxSDKManager::CallBack)
            .Field("MaxSdkKey", &MaxSDKManager::MaxSdkKey)
            .Field("InterstitialAdUnitId", &MaxSDKManager::InterstitialAdUnitId)
            .Field("RewardedAdUnitId", &MaxSDKManager::RewardedAdUnitId)
            .Field("BannerAdUnitId", &MaxSDKManager::BannerAdUnitId)
            .Field("MRecAdUnitId", &MaxSDKManager::MRecAdUnitId)
            .Field("interstitialRetryAttempt", &MaxSDKManager::interstitialRetryAttempt)
            .Field("rewardedRetryAttempt", &MaxSDKManager::rewardedRetryAttempt)
            .Field("videonotavailable", &MaxSDKManager::videonotavailable)
            .Field("isAppState", &MaxSDKManager::isAppState)
            .Field("toastString", &MaxSDKManager::toastString)
            .Field("currentActivity", &MaxSDKManager::currentActivity);
        // ShowRewardedAd takes a callback, so only code calls it; BTN_ShowVideo is its bound form.
        d.Method("ShowInterStial", &MaxSDKManager::ShowInterStial)
            .Method("IsInterLoaded", &MaxSDKManager::IsInterLoaded)
            .Method("BTN_ShowVideo", &MaxSDKManager::BTN_ShowVideo)
            .Method("ShowTopBanner", &MaxSDKManager::ShowTopBanner)
            .Method("HideTopBanner", &MaxSDKManager::HideTopBanner)
            .Method("ShowNative", &MaxSDKManager::ShowNative)
            .Method("HideNative", &MaxSDKManager::HideNative)
            .Method("LoadInterstitial", &MaxSDKManager::LoadInterstitial)
            .Method("LoadRewardedAd", &MaxSDKManager::LoadRewardedAd)
            .Method("SetAppState", &MaxSDKManager::SetAppState)
            .Method("MyShowToastMethod", &MaxSDKManager::MyShowToastMethod);
    }

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    static void ReportImpression(const AdInfo* info);
    static bool Online();
    // The delay before retry number `attempt`: 2 to the power min(6, attempt) seconds.
    static double RetryDelay(int attempt);

    // One more consecutive failure, held at the top of the counter's range.
    static void CountFailure(int& counter);
    void OnFullScreenDisplayed();

    // A copy that found another manager in place takes no part in anything.
    bool standsDown_ = false;
    // The rewarded video's load cycle runs once its handlers are registered.
    bool rewardedSetUp_ = false;
};

}  // namespace quill
