#pragma once
// What the ad service stand-in puts on the desktop player's screen: a full-window screen for
// the full-screen ad on screen (interstitial, rewarded video, app-open ad) with an "X" close
// control, and labelled placeholders where the game placed its banner and MREC, once they are
// loaded and shown. The rewarded video counts down a few seconds of real time and grants its
// reward when it reaches its end; closing it earlier grants nothing, as the networks do.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/standins/AdService.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

class PlayerWindow;
class Session;
class UiRenderer;

class AdOverlay {
public:
    // `clock` gives real seconds (steady, any origin); tests pass their own.
    explicit AdOverlay(std::function<double()> clock = {});

    // Sets the window's overlay hooks to this overlay, which must outlive them (or Uninstall).
    void Install(PlayerWindow& window);
    static void Uninstall(PlayerWindow& window);

    // Advances the rewarded video's countdown and grants its reward at the end; Draw calls it,
    // once a drawn frame.
    void Update(AdService& ads);
    void Draw(UiRenderer& painter, AdService& ads);
    // True for every pointer event while a full-screen ad is on screen, so the game below gets
    // none; a press on the close control closes the ad.
    bool Pointer(PointerPhase phase, glm::vec2 position);
    bool Key(int key);

    // A scenario in the window decides itself when a video grants its reward, so that it plays
    // the same as in the runner whatever the machine's speed.
    bool grantsRewards = true;

    static constexpr double kRewardedSeconds = 5;
    // Where the close control sits on a screen of that size (UI pixels, origin bottom-left).
    static Rect CloseButton(glm::vec2 screen);
    // Where a banner or MREC of that format shows at that position, inside the safe area of a
    // screen with those insets (left, top, right, bottom). Ad views keep their share of the game's
    // own UI whatever the screen's aspect, so a banner fills the room the UI leaves it at the top.
    static Rect AdViewRect(AdFormat format, AdViewPosition position, glm::vec2 screen,
                           glm::vec4 safeAreaInsets = glm::vec4(0));

private:
    // One showing of a full-screen ad; the service's show count tells a new showing of the
    // same ad unit from the one before.
    struct Showing {
        AdFormat format;
        std::string unit;
        int shows = 0;
        double watched = 0;  // seconds of the video seen, only while frames are drawn
        double lastTick = 0;
    };
    void DrawFullScreen(UiRenderer& painter, const AdService::FullScreenView& view);

    std::function<double()> clock_;
    std::optional<Showing> showing_;
    // The pointer hook has no session of its own, so it acts on the service and screen size
    // of the last drawn frame.
    std::weak_ptr<AdService> ads_;
    glm::vec2 screen_{0};
    glm::vec4 insets_{0};
};

}  // namespace quill
