#pragma once
// The outside world as the game sees it: the preferences store, the device clock, internet
// reachability, the app version, URL opening, quitting, the debug log, the platform kind and
// the trace. The runner and the desktop player each configure one; the game only reads it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/services/DeviceClock.h"

namespace quill {

class PreferencesStore;
class AdService;
class AnalyticsService;

enum class PlatformKind { Desktop, Android };

class Platform {
public:
    Platform();
    ~Platform();

    // Owned elsewhere (the store outlives app restarts); never null while a game runs.
    PreferencesStore* prefs = nullptr;
    DeviceClock clock = DeviceClock::Simulated({});
    int reachability = 2;  // 0 none, 1 carrier data, 2 local network
    PlatformKind kind = PlatformKind::Desktop;
    std::string version = QUILL_VERSION;
    std::string dataDir;  // where the store and what would be sent to services live
    glm::vec2 screenSize{1280, 720};
    // The device's safe area as insets from the left, top, right and bottom edges, in the screen's
    // pixels (a phone's notch and rounded corners, as the browser gives them; none on the desktop).
    glm::vec4 safeAreaInsets{0};
    // The mobile joystick's axis as the input device gives it (the horse controls read it).
    glm::vec2 joystick{0};
    // Stand-ins for the outside services; they live for one run of the app.
    std::shared_ptr<AdService> ads;
    std::shared_ptr<AnalyticsService> analytics;

    // Hands the text to the opener as it is, which says whether it took it (false: the link was
    // refused or no program started to open it); the default records it only.
    std::function<bool(const std::string& url)> urlOpener;
    std::string lastUrl;
    bool quitRequested = false;
    // Opening a URL fails while this is set (a device without a browser); the runner sets it.
    bool urlFails = false;

    // False when the URL could not be opened; lastUrl then keeps the last one that was.
    bool OpenUrl(std::string_view url);
    void Quit();

    // Debug log. Safe from any thread: lines from other threads wait for the main loop
    // (DrainLog), so they reach the trace at a frame boundary.
    void Log(std::string_view line);
    void DrainLog();
    std::function<void(const std::string& line)> logSink;

    // Trace: one entry of a kind with its own fields; the sink adds frame and time.
    void Trace(std::string_view kind, nlohmann::json fields = nlohmann::json::object());
    std::function<void(std::string_view kind, nlohmann::json fields)> traceSink;

    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    static Platform& Current();
    static Platform* TryCurrent();

private:
    std::thread::id mainThread_;
    std::mutex pendingMutex_;
    std::vector<std::string> pendingLines_;
    Platform* previous_ = nullptr;
};

}  // namespace quill
