#pragma once
// Presents the app-open ad when the player comes back to the game, and moves the banner and
// the MREC out of its way while it is on screen. Whether a return deserves an ad at all is
// the ad manager's decision, taken before it calls ShowAdIfReady.
#include <string>

#include "platform/core/Component.h"

namespace quill {

class AppOpenManager : public Component {
public:
    // The app-open ad unit of the ad-mediation account; fixed in the build, not in the scenes.
    static inline const std::string AppOpenAdUnitId = "7c3e91a04fb6d258";
    static inline Ref<AppOpenManager> Instance;

    void Awake() override;
    void Start() override;

    void ShowAdIfReady();

    static void Declare(TypeBuilder<AppOpenManager>& d) {
        d.Static("AppOpenAdUnitId", &AppOpenManager::AppOpenAdUnitId)
            .Static("Instance", &AppOpenManager::Instance, StaticAccess::ReadOnly)
            .Method("ShowAdIfReady", &AppOpenManager::ShowAdIfReady);
    }

private:
    void OnAppOpenDismissedEvent();
    bool standsDown_ = false;
};

}  // namespace quill
