#include "ads/InitWithDefault.h"

#include <fmt/format.h>

#include "platform/core/Statics.h"
#include "platform/services/Debug.h"
#include "platform/services/Platform.h"
#include "platform/standins/AnalyticsService.h"

namespace quill {

QUILL_COMPONENT(InitWithDefault)

namespace {
const bool kResetsOnRestart = Statics::OnRestart([] { InitWithDefault::IsfirebaseEnaable = false; });
}

void InitWithDefault::Awake() {
    auto analytics = Platform::Current().analytics;
    if (!analytics) return;
    // The completion runs on the SDK's worker thread: it touches only the flag and the
    // thread-safe log, never this component.
    std::weak_ptr<AnalyticsService> service = analytics;
    analytics->CheckAndFixDependencies([service](int status) {
        if (status == 0) {
            // Obtaining the default app instance initialises the SDK; the stand-in needs nothing more.
            IsfirebaseEnaable = true;
        } else {
            Debug::Log(
                fmt::format("Could not resolve all analytics dependencies: {}", AnalyticsService::StatusName(status)));
            IsfirebaseEnaable = false;
        }
    });
    (void)kResetsOnRestart;
}

void SendLevelEvent(std::string_view prefix, int levelIndex) {
    if (!InitWithDefault::IsfirebaseEnaable) return;
    const std::string name = fmt::format("{}{}", prefix, levelIndex);
    Debug::Log(fmt::format("Analytics event: {}", name));
    if (auto analytics = Platform::Current().analytics) analytics->LogEvent(name);
}

}  // namespace quill
