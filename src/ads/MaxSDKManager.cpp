/*
 * Drives the ad service from SDK start-up through loading, showing and closing. Start subscribes
 * to the initialised event, and that event registers the handlers of the four formats and requests
 * the first ads. From then on events keep the cycle going: a failed interstitial or rewarded load
 * schedules another by timer, and a close loads the next ad. Both full-screen formats share
 * isAppState, which is set when an ad appears, cleared 4 seconds after it closes, and read on
 * return to the app to decide whether an app-open ad may be requested.
 */
#include "ads/MaxSDKManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "ads/AppOpenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/standins/AnalyticsService.h"

namespace quill {
QUILL_COMPONENT(MaxSDKManager)

namespace {
// May be null, so callers test the result before using it.
AdService* Service() { return AdService::Current("MaxSDKManager"); }
}  // namespace

// Any reachability value other than these two counts as offline.
bool MaxSDKManager::Online() {
    const int r = Application::internetReachability();
    return r == Application::ReachableViaCarrierDataNetwork || r == Application::ReachableViaLocalAreaNetwork;
}

// The exponent is capped: attempt 1 waits 2 s, attempt 3 waits 8 s, and attempt 6 or later waits
// 64 s.
double MaxSDKManager::RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }

// Stops at the maximum because signed overflow is undefined; RetryDelay is flat from 6 upwards, so
// the lost counts change nothing.
void MaxSDKManager::CountFailure(int& counter) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
}

// The first manager to wake claims the static instance and survives scene loads; a later copy
// removes its own object.
void MaxSDKManager::Awake() {
    if (instance && instance.get() != this) {
        // Start and OnApplicationPause test this flag, so they do nothing if they still run on a
        // copy that is waiting to be destroyed.
        standsDown_ = true;
        Engine::Get().Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

// With no connection at this point nothing is registered or initialised, and rewardedSetUp_ stays
// false, so LoadRewardedAd schedules no retries either.
void MaxSDKManager::Start() {
    if (standsDown_) return;
    if (Application::internetReachability() == Application::NotReachable) {
        Debug::Log("Check internet connection");
        return;
    }
    AdService* ads = Service();
    if (!ads) return;
    // Subscribed before InitializeSdk so that the event cannot be missed. The Ref is tested when
    // the event fires, which makes a call after the manager is gone harmless.
    ads->OnSdkInitializedEvent += [self = Ref<MaxSDKManager>(this)](const SdkConfiguration&) {
        if (self) self->OnSdkInitialized();
    };
    ads->SetSdkKey(MaxSdkKey);
    ads->InitializeSdk();
}

// ShowTopBanner comes last because InitializeBannerAds has to create the view first. The MREC is
// created here too but waits for ShowNative.
void MaxSDKManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
    ShowTopBanner();
}

void MaxSDKManager::InitializeInterstitialAds() {
    AdService* ads = Service();
    if (!ads) return;
    const Ref<MaxSDKManager> self(this);
    AdEvents& e = ads->Events(AdFormat::Interstitial);
    e.OnAdLoadedEvent += [self](const std::string&, const AdInfo&) {
        if (self) self->interstitialRetryAttempt = 0;
    };
    // The counter is raised before the delay is computed, so the first failure waits 2 s and the
    // second 4 s. A successful load sets it back to 0.
    e.OnAdLoadFailedEvent += [self](const std::string&, const AdErrorInfo&) {
        if (!self) return;
        CountFailure(self->interstitialRetryAttempt);
        self->Invoke("LoadInterstitial", RetryDelay(self->interstitialRetryAttempt));
    };
    // The next ShowInterStial asks for a new load; nothing is done at once.
    e.OnAdDisplayFailedEvent += [](const std::string&, const AdErrorInfo&, const AdInfo&) {};
    e.OnAdHiddenEvent += [self](const std::string&, const AdInfo&) {
        if (!self) return;
        // isAppState stays true for 4 more seconds, so the resume that follows closing the ad does
        // not bring up an app-open ad.
        self->Invoke("SetAppState", 4);
        self->LoadInterstitial();
    };
    e.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo* info) { ReportImpression(info); };
    e.OnAdDisplayedEvent += [self](const std::string&, const AdInfo&) {
        if (self) self->OnFullScreenDisplayed();
    };
    LoadInterstitial();
}

void MaxSDKManager::InitializeRewardedAds() {
    AdService* ads = Service();
    if (!ads) return;
    const Ref<MaxSDKManager> self(this);
    AdEvents& e = ads->Events(AdFormat::Rewarded);
    e.OnAdLoadedEvent += [self](const std::string&, const AdInfo&) {
        if (self) self->rewardedRetryAttempt = 0;
    };
    e.OnAdLoadFailedEvent += [self](const std::string&, const AdErrorInfo&) {
        if (!self) return;
        CountFailure(self->rewardedRetryAttempt);
        self->Invoke("LoadRewardedAd", RetryDelay(self->rewardedRetryAttempt));
    };
    // Loads at once, unlike the interstitial, because ShowRewardedAd never requests a load itself.
    e.OnAdDisplayFailedEvent += [self](const std::string&, const AdErrorInfo&, const AdInfo&) {
        if (self) self->LoadRewardedAd();
    };
    e.OnAdDisplayedEvent += [self](const std::string&, const AdInfo&) {
        if (self) self->OnFullScreenDisplayed();
    };
    e.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    e.OnAdHiddenEvent += [self](const std::string&, const AdInfo&) {
        if (!self) return;
        self->Invoke("SetAppState", 4);
        self->LoadRewardedAd();
    };
    e.OnAdReceivedRewardEvent += [self](const std::string&, const AdReward&, const AdInfo&) {
        if (!self) return;
        // The video's flag and what its reward pays land together.
        const PlayerPrefs::Transaction reward;
        // Written before the callback runs, so the callback already sees the flag. A video started
        // by BTN_ShowVideo has no callback and sets only this.
        PlayerPrefs::SetInt("WatchYes", 1);
        // A copy: the callback may start another video, which replaces the stored one.
        if (auto callback = self->CallBack) callback();
    };
    e.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo* info) { ReportImpression(info); };
    // Must be set before the load below: if the device is offline by now, LoadRewardedAd schedules
    // a retry only when this is true.
    rewardedSetUp_ = true;
    LoadRewardedAd();
}

void MaxSDKManager::InitializeBannerAds() {
    AdService* ads = Service();
    if (!ads) return;
    AdEvents& e = ads->Events(AdFormat::Banner);
    e.OnAdLoadedEvent += [](const std::string&, const AdInfo&) { Debug::Log("Banner ad loaded"); };
    // A failed banner load is only logged; no retry is scheduled here.
    e.OnAdLoadFailedEvent += [](const std::string&, const AdErrorInfo& error) {
        Debug::Log(fmt::format("Banner ad failed to load with error code: {}", ErrorCodeName(error.code)));
    };
    e.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    e.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo* info) { ReportImpression(info); };
    if (Online()) ads->Create(AdFormat::Banner, BannerAdUnitId, AdViewPosition::TopCenter);
}

void MaxSDKManager::InitializeMRecAds() {
    AdService* ads = Service();
    if (!ads) return;
    AdEvents& e = ads->Events(AdFormat::Mrec);
    e.OnAdLoadedEvent += [](const std::string&, const AdInfo&) {};
    e.OnAdLoadFailedEvent += [](const std::string&, const AdErrorInfo&) {};
    e.OnAdClickedEvent += [](const std::string&, const AdInfo&) {};
    e.OnAdRevenuePaidEvent += [](const std::string&, const AdInfo* info) { ReportImpression(info); };
    if (Online()) ads->Create(AdFormat::Mrec, MRecAdUnitId, AdViewPosition::CenterLeft);
}

// A null info means there is no revenue figure to report, so the impression is skipped.
void MaxSDKManager::ReportImpression(const AdInfo* info) {
    if (!info) return;
    Platform* p = Platform::TryCurrent();
    if (!p || !p->analytics) {
        Debug::Log("MaxSDKManager: this build has no analytics service");
        return;
    }
    // Deliberately one "ad_format" for every format: the revenue reports group on this value.
    // The analytics flag is not consulted; revenue is reported even when the bootstrap failed.
    p->analytics->LogEvent("ad_impression", {{"ad_platform", std::string("admob")},
                                             {"ad_format", std::string("RewardedAd")},
                                             {"currency", std::string("USD")},
                                             {"value", info->revenue}});
}

// Offline, this returns without scheduling anything, which also ends a running retry chain; the
// next ShowInterStial made online starts loading again.
void MaxSDKManager::LoadInterstitial() {
    if (!Online()) return;
    AdService* ads = Service();
    if (!ads || ads->IsReady(AdFormat::Interstitial, InterstitialAdUnitId)) return;
    ads->Load(AdFormat::Interstitial, InterstitialAdUnitId);
}

// Offline, the wait is at least 2 s even with no failures counted, and 16 s after four. Offline
// passes do not raise the counter, so the delay stays the same, and the IsInvoking test keeps a
// single retry pending.
void MaxSDKManager::LoadRewardedAd() {
    if (!Online()) {
        // Nothing else asks for a rewarded video again (a request while none is ready only waits
        // for the load cycle), so a load that finds the device offline tries again later.
        if (rewardedSetUp_ && !IsInvoking("LoadRewardedAd"))
            Invoke("LoadRewardedAd", RetryDelay(std::max(1, rewardedRetryAttempt)));
        return;
    }
    AdService* ads = Service();
    if (!ads || ads->IsReady(AdFormat::Rewarded, RewardedAdUnitId)) return;
    ads->Load(AdFormat::Rewarded, RewardedAdUnitId);
}

// Does not check the connection, so this can be true while ShowInterStial, which does, shows
// nothing.
bool MaxSDKManager::IsInterLoaded() {
    AdService* ads = Service();
    return ads && ads->IsReady(AdFormat::Interstitial, InterstitialAdUnitId);
}

// When no ad is ready the call only starts a load; that ad is not shown on arrival but waits for a
// later call.
void MaxSDKManager::ShowInterStial() {
    if (!Online()) return;
    AdService* ads = Service();
    if (!ads) return;
    if (!ads->IsReady(AdFormat::Interstitial, InterstitialAdUnitId)) {
        LoadInterstitial();
        return;
    }
    ads->Show(AdFormat::Interstitial, InterstitialAdUnitId);
}

// Offline, the player gets the notice panel; online with no video ready, the call returns silently
// and the callback is dropped.
void MaxSDKManager::ShowRewardedAd(std::function<void()> callback) {
    if (!Online()) {
        if (videonotavailable) videonotavailable->SetActive(true);
        return;
    }
    AdService* ads = Service();
    if (!ads || !ads->IsReady(AdFormat::Rewarded, RewardedAdUnitId)) return;  // the load cycle is already running
    // Stored only once a video is certain to be requested, so a refused call leaves the earlier
    // callback in place, and before Show, since the reward handler reads it.
    CallBack = std::move(callback);
    ads->Show(AdFormat::Rewarded, RewardedAdUnitId);
}

void MaxSDKManager::BTN_ShowVideo() { ShowRewardedAd(nullptr); }

void MaxSDKManager::ShowTopBanner() {
    if (!Online()) return;
    if (AdService* ads = Service()) ads->ShowAdView(AdFormat::Banner, BannerAdUnitId);
}

// An offline request is dropped, not remembered, so the banner keeps its current state; the other
// three show and hide methods work the same way.
void MaxSDKManager::HideTopBanner() {
    if (!Online()) return;
    if (AdService* ads = Service()) ads->HideAdView(AdFormat::Banner, BannerAdUnitId);
}

void MaxSDKManager::ShowNative() {
    if (!Online()) return;
    if (AdService* ads = Service()) ads->ShowAdView(AdFormat::Mrec, MRecAdUnitId);
}

void MaxSDKManager::HideNative() {
    if (!Online()) return;
    if (AdService* ads = Service()) ads->HideAdView(AdFormat::Mrec, MRecAdUnitId);
}

// Takes no state despite its name: it only clears the flag, normally by the timer set when a
// full-screen ad closes.
void MaxSDKManager::SetAppState() { isAppState = false; }

// For example, an ad closed at second 0 would clear the flag at second 4, even if another ad had
// appeared at second 3.
void MaxSDKManager::OnFullScreenDisplayed() {
    // The 4-s grace of an earlier ad's close must not end while this one is on screen; this
    // ad's own close schedules the next one.
    CancelInvoke("SetAppState");
    isAppState = true;
}

// Acts only on the return to the app, and not while a full-screen ad is up or within the 4 seconds
// after its close.
void MaxSDKManager::OnApplicationPause(bool paused) {
    if (standsDown_ || paused || isAppState) return;
    if (AppOpenManager::Instance) AppOpenManager::Instance->ShowAdIfReady();
}

void MaxSDKManager::MyShowToastMethod() {
    if (!Application::isAndroid()) return;
    currentActivity = AndroidUiThread::currentActivity();
    if (!currentActivity) return;
    toastString = "Rewarded Video Not Loaded! Please Try Again Later";
    // The text and the activity travel with the task; the UI thread touches nothing of ours.
    currentActivity->runOnUiThread([text = toastString, activity = currentActivity] {
        Debug::Log("Running on UI thread");
        // The task holds its own shared_ptr, so the activity stays alive until the task has run,
        // even if currentActivity changes meanwhile.
        const AndroidUiThread::Context context = activity->getApplicationContext();
        AndroidUiThread::Toast::makeText(context, text, AndroidUiThread::LENGTH_SHORT).show();
    });
}

}  // namespace quill
