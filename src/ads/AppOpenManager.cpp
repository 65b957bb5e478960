#include "ads/AppOpenManager.h"

#include "ads/MaxSDKManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "platform/services/Platform.h"
#include "platform/standins/AdService.h"

namespace quill {
QUILL_COMPONENT(AppOpenManager)

namespace {
AdService* Service() { return AdService::Current("AppOpenManager"); }
}  // namespace

void AppOpenManager::Awake() {
    // A presenter on an object that is already being removed (the second ad manager of a later
    // scene) would leave Instance empty once it is gone; the live presenter stays in place.
    if (gameObject().destroyRequested()) {
        standsDown_ = true;
        return;
    }
    Instance = this;
}

void AppOpenManager::Start() {
    if (standsDown_) return;
    AdService* ads = Service();
    if (!ads) return;
    const Ref<AppOpenManager> self(this);
    AdEvents& e = ads->Events(AdFormat::AppOpen);
    e.OnAdDisplayedEvent += [](const std::string&, const AdInfo&) {};
    e.OnAdHiddenEvent += [self](const std::string&, const AdInfo&) {
        if (self) self->OnAppOpenDismissedEvent();
    };
    // The banner was hidden for an ad that never came on screen (another full-screen ad was
    // already showing, say): it comes back as after a close.
    e.OnAdDisplayFailedEvent += [self](const std::string&, const AdErrorInfo&, const AdInfo&) {
        if (self) self->OnAppOpenDismissedEvent();
    };
    // Asked for at once: neither the connection nor the ad manager's SDK set-up is waited for.
    ads->Load(AdFormat::AppOpen, AppOpenAdUnitId);
}

void AppOpenManager::ShowAdIfReady() {
    AdService* ads = Service();
    if (!ads) return;
    if (!ads->IsReady(AdFormat::AppOpen, AppOpenAdUnitId)) {
        ads->Load(AdFormat::AppOpen, AppOpenAdUnitId);
        return;
    }
    ads->Show(AdFormat::AppOpen, AppOpenAdUnitId);
    if (MaxSDKManager::instance) {
        MaxSDKManager::instance->HideTopBanner();
        MaxSDKManager::instance->HideNative();
    }
}

void AppOpenManager::OnAppOpenDismissedEvent() {
    // The MREC stays hidden until a screen asks for it again.
    if (MaxSDKManager::instance) MaxSDKManager::instance->ShowTopBanner();
}

}  // namespace quill
