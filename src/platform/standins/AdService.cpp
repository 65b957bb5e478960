/*
 * Plays out the life of ads with per-ad state and timers, and reports it through queued events.
 * Load, Show and Create change state at once but put the outcome off: a load gets a due time, and
 * other results go through Post into pending_. PumpFrame, which Attach hooks to the start of the
 * engine's frames, turns due loads into events and then delivers the queue, so handlers never run
 * inside the call that caused them. Full-screen ads are kept in ads_, with onScreen_ holding the
 * one being shown; banners and MRECs are kept in views_.
 */
#include "platform/standins/AdService.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {
// A load completes this long after it is asked for, in unscaled frame time.
constexpr double kLoadSeconds = 1.0;
// A banner or MREC that failed to load is tried again by the SDK itself after this long.
constexpr double kAdViewRetrySeconds = 10.0;
// Frame times are sums of doubles; a due time reached within this margin counts as reached.
constexpr double kTimeSlack = 1e-6;

// Together with IsAdView this splits the five formats in two: these load on request, those load
// once created. A new format missing from both would be turned away by Load, Show and Create
// alike.
bool IsFullScreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen;
}
bool IsAdView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::Mrec; }

void LogLine(std::string_view line) {
    if (Platform* p = Platform::TryCurrent()) p->Log(line);
}

// AdViewDpScale for a safe area of that size.
float DpScaleIn(glm::vec2 area) { return std::clamp(1.5f * std::min(area.x / 1280.0f, area.y / 720.0f), 0.25f, 4.0f); }
}  // namespace

float AdViewDpScale(glm::vec2 screen, glm::vec4 safeAreaInsets) {
    return DpScaleIn(UiSystem::SafeArea(screen, safeAreaInsets).size);
}

Rect AdViewRect(AdFormat format, AdViewPosition position, glm::vec2 screen, glm::vec4 safeAreaInsets) {
    const Rect safe = UiSystem::SafeArea(screen, safeAreaInsets);
    // With a safe area of 1920x1080 the scale is 1.5 * 1.5 = 2.25, so a banner is 720 x 112.5
    // pixels and an MREC 675 x 562.5.
    const glm::vec2 size = (format == AdFormat::Mrec ? glm::vec2(300, 250) : glm::vec2(320, 50)) * DpScaleIn(safe.size);
    // The space left over beside the view. It would go negative only on a tiny safe area, where
    // the scale is held at its 0.25 minimum; zero then keeps the view's lower left corner inside.
    const glm::vec2 room = glm::max(safe.size - size, glm::vec2(0));
    glm::vec2 at{room.x * 0.5f, room.y * 0.5f};
    switch (position) {
        // The origin is at the bottom, so the top positions use the full room.y. For the 720 x
        // 112.5 banner in 1920x1080, TopCenter gives (600, 967.5).
        case AdViewPosition::TopLeft: at = {0, room.y}; break;
        case AdViewPosition::TopCenter: at = {room.x * 0.5f, room.y}; break;
        case AdViewPosition::TopRight: at = {room.x, room.y}; break;
        case AdViewPosition::Centered: break;
        // Only x changes here; y keeps the centred value set before the switch.
        case AdViewPosition::CenterLeft: at.x = 0; break;
        case AdViewPosition::CenterRight: at.x = room.x; break;
        case AdViewPosition::BottomLeft: at = {0, 0}; break;
        case AdViewPosition::BottomCenter: at = {room.x * 0.5f, 0}; break;
        case AdViewPosition::BottomRight: at = {room.x, 0}; break;
    }
    return {safe.min + at, size};
}

std::string_view PositionName(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return "TopLeft";
        case AdViewPosition::TopCenter: return "TopCenter";
        case AdViewPosition::TopRight: return "TopRight";
        case AdViewPosition::Centered: return "Centered";
        case AdViewPosition::CenterLeft: return "CenterLeft";
        case AdViewPosition::CenterRight: return "CenterRight";
        case AdViewPosition::BottomLeft: return "BottomLeft";
        case AdViewPosition::BottomCenter: return "BottomCenter";
        case AdViewPosition::BottomRight: return "BottomRight";
    }
    return "";
}

std::string_view ErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    // Reached by a number cast to the enum that matches none of its names.
    return "Unspecified";
}

AdService::AdService() = default;
AdService::~AdService() = default;

AdService* AdService::Current(std::string_view caller) {
    Platform* p = Platform::TryCurrent();
    // Without a platform there is nowhere to log, so that case returns null silently. The pointer
    // handed out stays owned by the platform.
    if (!p || !p->ads) {
        if (p) p->Log(fmt::format("{}: this build has no ad service", caller));
        return nullptr;
    }
    return p->ads.get();
}

void AdService::Attach(Engine& engine) {
    engine_ = &engine;
    // The hook keeps a bare pointer to this service, so the service must live as long as the
    // engine runs its frames. Attach once: a second hook would pump twice a frame.
    engine.frameStartHooks.push_back([this] { PumpFrame(); });
}

double AdService::Now() const {
    // The attached engine's clock comes first, then that of whichever engine is running. With
    // neither, time stands at 0, so a load asked for then is due at 1.0.
    if (engine_) return engine_->unscaledTime();
    if (Engine* e = Engine::TryGet()) return e->unscaledTime();
    return 0;
}

void AdService::TraceCall(std::string_view op, AdFormat format, std::string_view unit) {
    // Counted before the caller checks anything, so calls that are then ignored or fail count too.
    // The key for a rewarded load is "load/rewarded".
    ++calls_[fmt::format("{}/{}", op, FormatName(format))];
    if (Platform* p = Platform::TryCurrent())
        p->Trace("ads",
                 {{"op", std::string(op)}, {"format", std::string(FormatName(format))}, {"unit", std::string(unit)}});
}

int AdService::Calls(std::string_view op, std::string_view format) const {
    auto it = calls_.find(fmt::format("{}/{}", op, format));
    return it == calls_.end() ? 0 : it->second;
}

void AdService::Post(std::function<void()> event) { pending_.push_back(std::move(event)); }

// The entry is made on first use. Map entries do not move, so the reference stays good as long as
// the service does.
AdEvents& AdService::Events(AdFormat format) { return events_[format]; }

bool AdService::Fills(AdFormat format) const {
    auto it = fill_.find(format);
    // A format nobody has set fills.
    return it == fill_.end() || it->second;
}

AdInfo AdService::InfoFor(AdFormat format, std::string_view unit, double revenue) const {
    AdInfo info;
    info.adUnitIdentifier = std::string(unit);
    info.adFormat = std::string(FormatName(format));
    info.revenue = revenue;
    return info;
}

void AdService::SetSdkKey(std::string key) { sdkKey_ = std::move(key); }

void AdService::InitializeSdk() {
    // Init has no format, so the key ends at the slash, which is what Calls("init") builds from
    // its empty default.
    ++calls_["init/"];
    if (Platform* p = Platform::TryCurrent()) p->Trace("ads", {{"op", "init"}, {"format", ""}, {"unit", ""}});
    if (initializing_ || initialized_) return;
    initializing_ = true;
    Post([this] {
        // Set before the handlers run, so a load they ask for starts at once and is not held.
        initialized_ = true;
        initializing_ = false;
        // Loads asked for before the SDK was ready were held; they start now.
        for (auto& [key, ad] : ads_)
            if (ad.state == State::Loading && ad.held) ad.held = false, ad.dueTime = Now() + kLoadSeconds;
        for (auto& v : views_)
            if (v.loading && v.held) v.held = false, v.dueTime = Now() + kLoadSeconds;
        // Raised last, when the held loads already have their new due times. One asked for at 0.2
        // with this event delivered at 0.5 completes at 1.5.
        OnSdkInitializedEvent.Raise(SdkConfiguration{});
    });
}

bool AdService::IsReady(AdFormat format, std::string_view unit) const {
    auto it = ads_.find(Key{format, std::string(unit)});
    return it != ads_.end() && it->second.state == State::Ready;
}

void AdService::Load(AdFormat format, std::string_view unit) {
    TraceCall("load", format, unit);
    if (!IsFullScreen(format)) {
        LogLine(fmt::format("Ad service: {} ads load by themselves once created", FormatName(format)));
        return;
    }
    // Noted even if the request is ignored below; PayRevenue reports for the unit named last.
    lastUnit_[format] = std::string(unit);
    FullScreenAd& ad = ads_[Key{format, std::string(unit)}];
    if (ad.state != State::Idle) return;  // loading, ready or on screen: SDKs ignore the request
    ad.state = State::Loading;
    ad.held = !initialized_;
    // Provisional while the load is held: initialisation replaces it.
    ad.dueTime = Now() + kLoadSeconds;
    ad.order = nextOrder_++;
}

void AdService::Show(AdFormat format, std::string_view unit) {
    TraceCall("show", format, unit);
    if (!IsFullScreen(format)) return;
    lastUnit_[format] = std::string(unit);
    const std::string u(unit);
    auto fail = [&](AdErrorCode code, std::string message) {
        // The event outlives this call, so it takes copies of the unit and message, not
        // references.
        Post([this, format, u, error = AdErrorInfo{code, std::move(message)}] {
            Events(format).OnAdDisplayFailedEvent.Raise(u, error, InfoFor(format, u));
        });
    };
    // A unit that was never loaded gets an Idle record here and so fails as not ready.
    FullScreenAd& ad = ads_[Key{format, u}];
    // Checked first, so a ready ad refused for this reason stays Ready and can be shown later.
    if (onScreen_) return fail(AdErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is on screen");
    if (ad.state != State::Ready) return fail(AdErrorCode::FullscreenAdNotReady, "The ad is not ready");
    // Reached only by a ready ad with the screen free, so refusals above leave the armed failure
    // in place for a later show.
    if (std::exchange(failNextDisplay_[format], false)) {
        ad.state = State::Idle;  // a failed display uses the ad up, as a shown one would be
        return fail(AdErrorCode::AdDisplayFailed, "The ad failed to display");
    }
    ad.state = State::Showing;
    // Taken at once, ahead of the displayed event, so a second Show in the same frame is refused.
    onScreen_ = FullScreenView{format, u, false};
    Post([this, format, u] { Events(format).OnAdDisplayedEvent.Raise(u, InfoFor(format, u)); });
}

// The pointer leads into views_ and is good only until Create adds another view.
AdService::ViewSlot* AdService::FindView(AdFormat format, std::string_view unit) {
    for (auto& v : views_)
        if (v.format == format && v.view.unit == unit) return &v;
    return nullptr;
}

void AdService::Create(AdFormat format, std::string_view unit, AdViewPosition position) {
    TraceCall("create", format, unit);
    if (!IsAdView(format)) return;
    lastUnit_[format] = std::string(unit);
    // Creating the same unit again just moves it; its load and visibility carry on untouched.
    if (ViewSlot* existing = FindView(format, unit)) {
        existing->view.position = position;
        return;
    }
    ViewSlot slot;
    slot.format = format;
    slot.view.unit = std::string(unit);
    slot.view.position = position;
    slot.loading = true;
    slot.held = !initialized_;
    slot.dueTime = Now() + kLoadSeconds;
    slot.order = nextOrder_++;
    views_.push_back(std::move(slot));
}

void AdService::ShowAdView(AdFormat format, std::string_view unit) {
    TraceCall(format == AdFormat::Mrec ? "mrec-show" : "banner-show", format, unit);
    // Visibility is independent of loading: a view shown early is already visible when its load
    // completes. An unknown unit is traced and otherwise ignored.
    if (ViewSlot* v = FindView(format, unit)) v->view.visible = true;
}

void AdService::HideAdView(AdFormat format, std::string_view unit) {
    TraceCall(format == AdFormat::Mrec ? "mrec-hide" : "banner-hide", format, unit);
    if (ViewSlot* v = FindView(format, unit)) v->view.visible = false;
}

void AdService::SetFill(std::string_view format, bool on) {
    if (auto f = ParseAdFormat(format))
        fill_[*f] = on;
    else
        LogLine(fmt::format("Ad service: unknown ad format '{}'", format));
}

bool AdService::GrantReward() {
    if (!onScreen_ || onScreen_->format != AdFormat::Rewarded || onScreen_->rewardGranted) return false;
    // Marked at once, so a second grant before the event is delivered returns false. Closing in
    // the same frame still delivers the reward before the hidden event, as the queue keeps its
    // order.
    onScreen_->rewardGranted = true;
    Post([this, u = onScreen_->unit] {
        Events(AdFormat::Rewarded).OnAdReceivedRewardEvent.Raise(u, AdReward{}, InfoFor(AdFormat::Rewarded, u));
    });
    return true;
}

bool AdService::CloseFullScreen() {
    if (!onScreen_) return false;
    const FullScreenView closed = *std::exchange(onScreen_, std::nullopt);
    // Idle straight away, so the unit can be loaded again even before the hidden event arrives.
    ads_[Key{closed.format, closed.unit}].state = State::Idle;
    Post([this, closed] {
        Events(closed.format).OnAdHiddenEvent.Raise(closed.unit, InfoFor(closed.format, closed.unit));
    });
    return true;
}

void AdService::FailNextDisplay(std::string_view format) {
    if (auto f = ParseAdFormat(format))
        failNextDisplay_[*f] = true;
    else
        LogLine(fmt::format("Ad service: unknown ad format '{}'", format));
}

void AdService::PayRevenue(std::string_view format, std::optional<double> value) {
    auto f = ParseAdFormat(format);
    if (!f) return LogLine(fmt::format("Ad service: unknown ad format '{}'", format));
    const std::string unit = lastUnit_[*f];
    Post([this, format = *f, unit, value] {
        if (value) {
            // Handlers get a pointer to this local, valid only while they run; one that needs the
            // record later must copy it.
            const AdInfo info = InfoFor(format, unit, *value);
            Events(format).OnAdRevenuePaidEvent.Raise(unit, &info);
        } else {
            Events(format).OnAdRevenuePaidEvent.Raise(unit, nullptr);
        }
    });
}

bool AdService::Click(std::string_view format) {
    auto f = ParseAdFormat(format);
    if (!f) return false;
    std::string unit;
    if (onScreen_ && onScreen_->format == *f) {
        unit = onScreen_->unit;
    } else {
        // A view that is hidden or still loading cannot be tapped.
        auto it = std::find_if(views_.begin(), views_.end(),
                               [&](const ViewSlot& v) { return v.format == *f && v.view.loaded && v.view.visible; });
        if (it == views_.end()) return false;
        unit = it->view.unit;
    }
    Post([this, format = *f, unit] { Events(format).OnAdClickedEvent.Raise(unit, InfoFor(format, unit)); });
    return true;
}

std::optional<AdService::FullScreenView> AdService::OnScreen() const { return onScreen_; }

// Searched from the back to find the newest. The pointer is good until Create adds another view.
const AdService::AdViewState* AdService::AdView(AdFormat format) const {
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (it->format == format) return &it->view;
    return nullptr;
}

void AdService::PumpFrame() {
    const double now = Now();
    // Loads that are due complete now, in the order they were asked for.
    struct Done {
        std::uint64_t order;
        std::function<void()> complete;
    };
    std::vector<Done> done;
    // States change here for all due loads before any handler runs, so a handler for one ad
    // already sees the others as ready.
    for (auto& [key, ad] : ads_) {
        if (ad.state != State::Loading || ad.held || ad.dueTime > now + kTimeSlack) continue;
        const bool fills = Fills(key.first);
        ad.state = fills ? State::Ready : State::Idle;
        done.push_back(
            {ad.order, [this, format = key.first, unit = key.second, fills] {
                 if (fills)
                     Events(format).OnAdLoadedEvent.Raise(unit, InfoFor(format, unit));
                 else
                     Events(format).OnAdLoadFailedEvent.Raise(unit, AdErrorInfo{AdErrorCode::NoFill, "No fill"});
             }});
    }
    for (auto& v : views_) {
        if (!v.loading || v.held || v.dueTime > now + kTimeSlack) continue;
        const bool fills = Fills(v.format);
        if (fills) {
            v.loading = false;
            v.view.loaded = true;
        } else {
            // The view stays in loading, so it comes due again by itself: a failure at 1.0 is
            // retried at 11.0.
            v.dueTime = now + kAdViewRetrySeconds;
        }
        done.push_back(
            {v.order, [this, format = v.format, unit = v.view.unit, fills] {
                 if (fills)
                     Events(format).OnAdLoadedEvent.Raise(unit, InfoFor(format, unit));
                 else
                     Events(format).OnAdLoadFailedEvent.Raise(unit, AdErrorInfo{AdErrorCode::NoFill, "No fill"});
             }});
    }
    // The map yields ads by format and unit, with the views after them; sorting by the shared
    // counter restores the order of the requests. A retried view keeps its first number.
    std::sort(done.begin(), done.end(), [](const Done& a, const Done& b) { return a.order < b.order; });
    // Completions queue behind events posted since the last pump.
    for (auto& d : done) pending_.push_back(std::move(d.complete));

    // Events that handlers cause now are delivered at the next frame.
    std::size_t count = pending_.size();
    while (count-- > 0) {
        // Taken off the queue before it runs, so pending_ holds only undelivered events while
        // handlers add new ones at the back.
        auto event = std::move(pending_.front());
        pending_.pop_front();
        event();
    }
}

}  // namespace quill
