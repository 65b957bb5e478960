#pragma once
// One device running the game: the preferences store and the device clock belong to the
// device and outlive app restarts; the engine, the statics and the service stand-ins belong
// to one run of the app. The runner, the demo and the desktop player all drive a Session.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayedSounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {

struct SessionOptions {
    std::filesystem::path dataDir;    // the store lives here as prefs.sqlite
    std::filesystem::path scenesDir;  // holds scenes.json
    std::filesystem::path traceFile;  // empty: no trace file
    bool echoLog = false;             // print debug-log lines to standard output
    // The machine's local time instead of a simulated clock from 2026-01-01 00:00: free play in
    // the window, where claim times and waits must hold across launches.
    bool systemClock = false;
};

class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();

    // Opens the store and reads the scene list; false (after printing why) when it cannot.
    bool Open();
    // Launches the app: a new engine, fresh statics and services, the first scene of the list.
    void Start();
    // Ends the app and launches it again; the store and the device clock stay.
    void Restart();
    // One frame of dt seconds of real time.
    void Step(double dt);

    bool running() const { return engine_ != nullptr; }
    Engine& engine() { return *engine_; }
    Platform& platform() { return *platform_; }
    PreferencesStore& store() { return *store_; }
    const SessionOptions& options() const { return options_; }

    // Service settings that the runner may give before the app starts; they apply at launch.
    int analyticsStatus = 0;
    bool analyticsHold = false;
    // The seed the game's random source starts from at every launch.
    std::uint64_t randomSeed = Random::kDefaultSeed;
    std::vector<std::pair<std::string, bool>> adFill;

    // Why the last launch has no scene (`FILE:LINE: message`), empty when its first scene loaded.
    std::string launchError;

    // Every debug-log line and analytics event of the session, for expectations.
    std::vector<std::string> logLines;
    std::vector<std::string> events;
    // The sound clips started in the session, by name (not a list of every start, which grew
    // without end in a long play).
    PlayedSounds audioClips;
    // Called after every trace entry is written (the player shows toasts from here).
    std::function<void(std::string_view kind, const nlohmann::json& entry)> onTrace;

private:
    void Launch();
    void Shutdown();
    void WriteTrace(std::string_view kind, nlohmann::json fields);
    // The store's messages as toasts (`toast` trace entries, which the window shows).
    void ShowStoreNotices();
    std::vector<std::string> storeNotices_;

    SessionOptions options_;
    std::unique_ptr<PreferencesStore> store_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Engine> engine_;
    std::ofstream trace_;
};

}  // namespace quill
