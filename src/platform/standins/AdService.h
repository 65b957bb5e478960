#pragma once
// Stand-in for the ad-mediation SDK, one per run of the app. It behaves as such SDKs do: a
// load completes a second of real frame time after it is asked for (with success unless the
// runner turned the fill of that format off; a load asked for before the SDK is initialised
// waits for the initialisation), a load asked for while one is under way or the ad is ready is
// ignored, a shown full-screen ad stays on screen until it is closed and is then
// used up, and every event reaches its handlers on the main loop, between frames. Every call
// into the service is traced as an `ads` entry; the SDK key never is.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/standins/AdFormat.h"

namespace quill {

class Engine;
struct Rect;

enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
// Ad views are sized in density-independent pixels; this is how many screen pixels one is on a
// screen with those safe-area insets (left, top, right, bottom). A phone held sideways is about
// 480 dp high, so at the UI's 720-unit reference height a dp is 1.5 units, and it scales with the
// UI from there: a banner on a squarer screen takes no more of the UI's room than on a wide one.
float AdViewDpScale(glm::vec2 screen, glm::vec4 safeAreaInsets);
// Where a banner or MREC of that format shows at that position, inside the safe area (pixels,
// origin bottom-left).
Rect AdViewRect(AdFormat format, AdViewPosition position, glm::vec2 screen, glm::vec4 safeAreaInsets);
std::string_view PositionName(AdViewPosition position);

enum class AdErrorCode : std::int32_t {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
std::string_view ErrorCodeName(AdErrorCode code);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName = "Stand-in";
    double revenue = 0;  // of the impression, in US dollars
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label = "Reward";
    int amount = 1;
};

struct SdkConfiguration {
    bool consentDialogShown = false;
};

// Handlers are kept in the order they were added and called in that order.
template <class... A>
class AdEvent {
public:
    using Handler = std::function<void(A...)>;
    AdEvent& operator+=(Handler handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Raise(A... args) const {
        // A handler may add handlers; they hear the next event, not this one.
        const std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) handlers_[i](args...);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

// The events of one format. Banner and MREC raise loaded, load failed, clicked and revenue
// paid; app-open ads raise the full-screen ones but never a reward.
struct AdEvents {
    AdEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    AdEvent<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
    AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    AdEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    AdEvent<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
    // The ad record is null when the network reported the impression without one.
    AdEvent<const std::string&, const AdInfo*> OnAdRevenuePaidEvent;
};

class AdService {
public:
    AdService();
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The running app's service, or nullptr (logged on behalf of `caller`) when it has none.
    static AdService* Current(std::string_view caller);

    // Delivers the service's events at the start of every frame of this engine.
    void Attach(Engine& engine);

    // SDK: initialisation.
    AdEvent<const SdkConfiguration&> OnSdkInitializedEvent;
    void SetSdkKey(std::string key);
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }

    // SDK: the events of each format.
    AdEvents& Events(AdFormat format);

    // SDK: full-screen formats (interstitial, rewarded, app-open).
    bool IsReady(AdFormat format, std::string_view unit) const;
    void Load(AdFormat format, std::string_view unit);
    void Show(AdFormat format, std::string_view unit);

    // SDK: banner and MREC. A created ad view loads by itself and starts hidden.
    void Create(AdFormat format, std::string_view unit, AdViewPosition position);
    void ShowAdView(AdFormat format, std::string_view unit);
    void HideAdView(AdFormat format, std::string_view unit);

    // Runner controls, with the runner's format names.
    void SetFill(std::string_view format, bool on);
    // The rewarded video on screen grants its reward (once); false when none is on screen.
    bool GrantReward();
    // The full-screen ad on screen closes and is used up; false when none is on screen.
    bool CloseFullScreen();
    // The next show of a ready ad of this format fails to display.
    void FailNextDisplay(std::string_view format);
    // A revenue-paid event for the format's ad unit, without an ad record when value is empty.
    void PayRevenue(std::string_view format, std::optional<double> value);
    // The player taps the full-screen ad on screen or a visible ad view of the format.
    bool Click(std::string_view format);

    // What the desktop player draws.
    struct FullScreenView {
        AdFormat format;
        std::string unit;
        bool rewardGranted = false;
    };
    std::optional<FullScreenView> OnScreen() const;
    struct AdViewState {
        std::string unit;
        AdViewPosition position = AdViewPosition::TopCenter;
        bool loaded = false;
        bool visible = false;
    };
    // The created banner or MREC of that format (the last one created), or null.
    const AdViewState* AdView(AdFormat format) const;

    // How often each call was made this run, as the trace counts them: op ("init", "load",
    // "show", "create", "banner-show", ...) and format name ("" for init). For QA probes.
    int Calls(std::string_view op, std::string_view format = {}) const;

    // The key as it was set, for tests; it is never logged nor traced.
    const std::string& sdkKey() const { return sdkKey_; }

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct FullScreenAd {
        State state = State::Idle;
        double dueTime = 0;       // unscaled time at which a load completes
        std::uint64_t order = 0;  // loads due at the same time complete in the order asked
        bool held = false;        // asked for before initialisation: starts when the SDK is ready
    };
    struct ViewSlot {
        AdFormat format = AdFormat::Banner;
        AdViewState view;
        bool loading = false;
        double dueTime = 0;
        std::uint64_t order = 0;
        bool held = false;
    };
    using Key = std::pair<AdFormat, std::string>;

    void TraceCall(std::string_view op, AdFormat format, std::string_view unit);
    void Post(std::function<void()> event);
    void PumpFrame();
    double Now() const;
    bool Fills(AdFormat format) const;
    AdInfo InfoFor(AdFormat format, std::string_view unit, double revenue = 0) const;
    ViewSlot* FindView(AdFormat format, std::string_view unit);

    Engine* engine_ = nullptr;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::map<AdFormat, AdEvents> events_;
    std::map<Key, FullScreenAd> ads_;
    std::vector<ViewSlot> views_;
    std::uint64_t nextOrder_ = 0;
    std::map<AdFormat, bool> fill_;
    std::map<AdFormat, bool> failNextDisplay_;
    std::map<AdFormat, std::string> lastUnit_;
    std::optional<FullScreenView> onScreen_;
    std::deque<std::function<void()>> pending_;
    std::map<std::string, int, std::less<>> calls_;
};

}  // namespace quill
