/*
 * Draws the ad service's current ads over the game window and takes the input while a full-screen
 * ad is up. The window calls the hooks set by Install: the overlay hook runs Draw, which first
 * lets Update advance the watched time, then paints the ad views and last the full-screen ad. The
 * hook keeps the service, and Draw the screen size, that Pointer and Key work from, so input
 * before the first drawn frame passes through to the game.
 */
#include "app/player/AdOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "app/Session.h"
#include "app/player/PlayerWindow.h"
#include "app/player/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

// The steady clock does not run backwards or jump when the wall clock is set, so the difference
// between two readings is real elapsed time.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A stall (a window drag, the app in the background, no frames drawn) does not count as
// watching, as the game's own frame time is capped the same way.
constexpr double kLongestTick = 0.1;

constexpr glm::vec4 kBackdrop{0.06f, 0.06f, 0.08f, 1};
constexpr glm::vec4 kCloseFill{0.9f, 0.9f, 0.9f, 1};
constexpr glm::vec4 kCloseMark{0.1f, 0.1f, 0.1f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kDimWhite{1, 1, 1, 0.75f};

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "Interstitial ad";
        case AdFormat::Rewarded: return "Rewarded video";
        case AdFormat::AppOpen: return "App-open ad";
        case AdFormat::Banner: return "Banner ad";
        case AdFormat::Mrec: return "MREC ad";
    }
    return "Ad";
}

glm::vec4 Accent(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return {0.72f, 0.52f, 0.1f, 1};
        case AdFormat::AppOpen: return {0.16f, 0.5f, 0.3f, 1};
        default: return {0.2f, 0.32f, 0.62f, 1};
    }
}

}  // namespace

AdOverlay::AdOverlay(std::function<double()> clock) : clock_(clock ? std::move(clock) : SteadySeconds) {}

void AdOverlay::Install(PlayerWindow& window) {
    window.overlay = [this](UiRenderer& painter, Session& session) {
        if (const auto& ads = session.platform().ads) {
            ads_ = ads;
            insets_ = session.platform().safeAreaInsets;
            Draw(painter, *ads);
        } else {
            // Without a service there is no ad to time, so a countdown left from one run of the
            // app cannot carry over into the next.
            ads_.reset();
            showing_.reset();
        }
    };
    window.overlayPointer = [this](PointerPhase phase, glm::vec2 position) { return Pointer(phase, position); };
    window.overlayKey = [this](int key) { return Key(key); };
}

void AdOverlay::Uninstall(PlayerWindow& window) {
    window.overlay = nullptr;
    window.overlayPointer = nullptr;
    window.overlayKey = nullptr;
}

// The side is 8% of the screen height but at least 40 pixels, and y grows upwards, so this is the
// top-right corner. On a 1600x1000 screen the side is 80 and the margin 32, which puts the
// button's lower-left corner at (1488, 888).
Rect AdOverlay::CloseButton(glm::vec2 screen) {
    const float side = std::max(40.0f, screen.y * 0.08f);
    const float margin = side * 0.4f;
    return {{screen.x - margin - side, screen.y - margin - side}, {side, side}};
}

Rect AdOverlay::AdViewRect(AdFormat format, AdViewPosition position, glm::vec2 screen, glm::vec4 safeAreaInsets) {
    return quill::AdViewRect(format, position, screen, safeAreaInsets);
}

void AdOverlay::Update(AdService& ads) {
    const auto view = ads.OnScreen();
    if (!view) {
        showing_.reset();
        return;
    }
    const double now = clock_();
    const int shows = ads.Calls("show", FormatName(view->format));
    // A changed show count starts the timing afresh even when the same unit is shown again, so
    // time watched in an earlier showing cannot earn the next reward.
    if (!showing_ || showing_->format != view->format || showing_->unit != view->unit || showing_->shows != shows) {
        showing_ = Showing{view->format, view->unit, shows, 0, now};
    } else {
        // After a stall of 3 s only 0.1 s is added, so 5 s of video takes at least 50 updates
        // however long the frames are.
        showing_->watched += std::clamp(now - showing_->lastTick, 0.0, kLongestTick);
        showing_->lastTick = now;
    }
    // Once the service reports the reward as granted, later frames skip the call, though the
    // watched time stays past the limit.
    if (view->format == AdFormat::Rewarded && grantsRewards && !view->rewardGranted &&
        showing_->watched >= kRewardedSeconds)
        ads.GrantReward();
}

void AdOverlay::Draw(UiRenderer& painter, AdService& ads) {
    screen_ = painter.screen();
    Update(ads);
    const float dp = AdViewDpScale(screen_, insets_);
    for (AdFormat format : {AdFormat::Banner, AdFormat::Mrec}) {
        const AdService::AdViewState* view = ads.AdView(format);
        // As on a device, a shown ad view stays empty until its ad has loaded.
        if (!view || !view->visible || !view->loaded) continue;
        const Rect r = AdViewRect(format, view->position, screen_, insets_);
        painter.DrawSprite(r, "panel_dark", {1, 1, 1, 1});
        // Two pixels come off each side; the max keeps the size from going negative in a view
        // smaller than 4 pixels.
        const Rect inner{r.min + glm::vec2(2), glm::max(r.size - glm::vec2(4), glm::vec2(0))};
        painter.DrawText(inner, Title(format), std::min(r.size.y * 0.4f, 18 * dp), kWhite, TextAlign::Center);
    }
    // The service is asked again after Update, so what is drawn is the state after a grant made
    // this frame. Painting it last puts it over the ad views.
    if (const auto view = ads.OnScreen()) DrawFullScreen(painter, *view);
}

void AdOverlay::DrawFullScreen(UiRenderer& painter, const AdService::FullScreenView& view) {
    const glm::vec2 screen = screen_;
    painter.FillRect({{0, 0}, screen}, kBackdrop);

    // The height term keeps the card from stretching in a wide window: 1600x1000 gives a card of
    // 960x450, 2400x1000 one of 1200x450.
    const glm::vec2 cardSize{std::min(screen.x * 0.6f, screen.y * 1.2f), screen.y * 0.45f};
    const Rect card{(screen - cardSize) * 0.5f, cardSize};
    painter.FillRect(card, Accent(view.format));
    const float titleSize = screen.y * 0.06f;
    const Rect top{{card.min.x, card.min.y + card.size.y * 0.5f}, {card.size.x, card.size.y * 0.5f}};
    painter.DrawText(top, Title(view.format), titleSize, kWhite, TextAlign::Center);

    const Rect bottom{card.min, {card.size.x, card.size.y * 0.5f}};
    std::string line = "Close it with the X";
    if (view.format == AdFormat::Rewarded) {
        const double watched = showing_ ? showing_->watched : 0;
        if (view.rewardGranted) {
            line = "Reward granted";
        } else if (!grantsRewards) {
            line = "Playing";
        } else {
            // Rounding up keeps the countdown from reaching 0 early: 1.2 s watched leaves 3.8 s,
            // shown as 4, with 24% of the bar filled.
            const int left = int(std::ceil(std::max(0.0, kRewardedSeconds - watched)));
            line = fmt::format("Reward in {} s", left);
        }
        // How much of the video has been seen, along the card's lower edge.
        const float seen = view.rewardGranted ? 1.0f : float(std::clamp(watched / kRewardedSeconds, 0.0, 1.0));
        const Rect track{card.min, {card.size.x, std::max(4.0f, card.size.y * 0.04f)}};
        painter.FillRect(track, {0, 0, 0, 0.35f});
        painter.FillRect({track.min, {track.size.x * seen, track.size.y}}, kWhite);
    }
    painter.DrawText(bottom, line, titleSize * 0.55f, kDimWhite, TextAlign::Center);

    const Rect close = CloseButton(screen);
    painter.FillRect(close, kCloseFill);
    painter.DrawText(close, "X", close.size.y * 0.6f, kCloseMark, TextAlign::Center);
}

bool AdOverlay::Key(int key) {
    // The lock fails once the session has dropped its service, so a late key goes on to the game.
    const auto ads = ads_.lock();
    if (!ads || !ads->OnScreen()) return false;
    // The back key closes a full-screen ad, as on a phone; the game below gets no keys meanwhile.
    if (key == SDLK_ESCAPE) {
        ads->CloseFullScreen();
        showing_.reset();
    }
    return true;
}

bool AdOverlay::Pointer(PointerPhase phase, glm::vec2 position) {
    const auto ads = ads_.lock();
    if (!ads || !ads->OnScreen()) return false;
    // The window hands a release only to a press it gave the game, so the press is what
    // closes: the overlay never sees the release of its own press.
    if (phase == PointerPhase::Down && CloseButton(screen_).Contains(position)) {
        ads->CloseFullScreen();
        showing_.reset();
    }
    return true;
}

}  // namespace quill
