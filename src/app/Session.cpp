/*
 * Runs one game app on top of a device that outlives it. Open builds the platform, its log and
 * trace sinks and the preferences store, and must succeed before Start. Start goes through Launch
 * to make the engine and services, then loads the first scene; Step advances the engine; Shutdown
 * takes down what Launch made, while the platform and store stay for the next Start. Log lines,
 * trace entries and store messages come back into this object through callbacks that hold its
 * address.
 */
#include "app/Session.h"

#include <cstdio>
#include <iostream>

#include <fmt/format.h>

#include "platform/core/PrintableText.h"
#include "platform/core/SceneLibrary.h"
#include "platform/core/Statics.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AnalyticsService.h"
#include "platform/ui/UiSystem.h"

namespace quill {

Session::Session(SessionOptions options) : options_(std::move(options)) {}

Session::~Session() { Shutdown(); }

bool Session::Open() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    platform_ = std::make_unique<Platform>();
    platform_->dataDir = options_.dataDir.string();
    if (options_.systemClock) platform_->clock = DeviceClock::System();
    platform_->logSink = [this](const std::string& line) {
        logLines.push_back(line);
        if (options_.echoLog) std::cout << Printable(line) << "\n";
    };
    platform_->traceSink = [this](std::string_view kind, nlohmann::json fields) {
        WriteTrace(kind, std::move(fields));
    };
    if (!options_.traceFile.empty()) {
        trace_.open(options_.traceFile, std::ios::app);
        if (!trace_) {
            std::cerr << options_.traceFile.string() << ": cannot write the trace file\n";
            return false;
        }
    }
    // What the store has to say (a damaged file moved aside, a write that could not be saved, a
    // full disk) reaches the player: one line on standard error, and a toast once the app runs.
    store_ = PreferencesStore::Open(options_.dataDir / "prefs.sqlite", [this](std::string_view line) {
        // Before the first launch there is no engine, so a notice waits in storeNotices_ until
        // Start shows it.
        std::cerr << Printable(line) << "\n";
        platform_->Log(line);
        storeNotices_.emplace_back(line);
        if (engine_) ShowStoreNotices();
    });
    platform_->prefs = store_.get();
    return true;
}

void Session::WriteTrace(std::string_view kind, nlohmann::json fields) {
    nlohmann::json entry = nlohmann::json::object();
    // engine_ is null while the Engine is being constructed, and again while it is destroyed,
    // since reset clears the pointer first; entries traced then carry frame 0 and time 0.
    entry["frame"] = engine_ ? engine_->frameCount() : 0;
    entry["time"] = engine_ ? engine_->unscaledTime() : 0.0;
    entry["kind"] = kind;
    // Fields are copied in last, so one named frame, time or kind replaces the value set above.
    for (auto& [k, v] : fields.items()) entry[k] = v;
    if (kind == "analytics") events.push_back(entry.value("name", ""));
    if (kind == "audio") audioClips.Add(entry.value("clip", ""));
    // Text from the game or the store may hold bytes that are not UTF-8; they show as U+FFFD.
    if (trace_) trace_ << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (onTrace) onTrace(kind, entry);
}

void Session::Launch() {
    Statics::ResetAll();
    Random::InitState(randomSeed);
    platform_->quitRequested = false;
    engine_ = std::make_unique<Engine>(*platform_);
    engine_->ui().screenSize = platform_->screenSize;
    launchError.clear();
    if (auto listed = engine_->scenes().SetDirectory(options_.scenesDir); !listed) {
        launchError = listed.error().ToString();
        platform_->Log(launchError);
    }
    platform_->analytics = std::make_shared<AnalyticsService>(*platform_);
    // The settings go in before Attach, so they already hold when the service meets the new
    // engine.
    platform_->analytics->SetNextStatus(analyticsStatus);
    platform_->analytics->SetHold(analyticsHold);
    platform_->analytics->Attach(*engine_);
    platform_->ads = std::make_shared<AdService>();
    for (auto& [format, on] : adFill) platform_->ads->SetFill(format, on);
    platform_->ads->Attach(*engine_);
}

void Session::ShowStoreNotices() {
    for (auto& notice : storeNotices_) platform_->Trace("toast", {{"text", notice}});
    storeNotices_.clear();
}

void Session::Start() {
    if (engine_) Shutdown();
    Launch();
    ShowStoreNotices();
    if (!launchError.empty()) return;
    const auto& list = engine_->scenes().SceneList();
    if (list.empty()) {
        platform_->Log("Session: the scene list is empty, so there is nothing to start");
        launchError = (options_.scenesDir / "scenes.json").string() + ":1: the scene list is empty: nothing to start";
        return;
    }
    // Remembers where the log stood, so that if the load leaves no active scene, the first line
    // logged since then can serve as the reason.
    const std::size_t mark = logLines.size();
    engine_->LoadScene(list.front());
    if (engine_->activeSceneName().empty())
        launchError = fmt::format("the first scene '{}' could not be loaded: {}", list.front(),
                                  mark < logLines.size() ? logLines[mark] : std::string("no reason given"));
}

void Session::Restart() {
    Shutdown();
    Start();
}

void Session::Shutdown() {
    if (!engine_) return;
    // The engine goes first, while the services attached to it still exist; the handles are
    // released after both.
    engine_.reset();
    if (platform_) {
        platform_->ads.reset();
        platform_->analytics.reset();
    }
    HandleTable::ReleaseAll();
}

void Session::Step(double dt) {
    if (engine_) engine_->Step(dt);
}

}  // namespace quill
