#include "platform/standins/AnalyticsService.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/DataFile.h"
#include "platform/services/Platform.h"

namespace quill {

AnalyticsService::AnalyticsService(Platform& platform) : platform_(platform) {}

AnalyticsService::~AnalyticsService() { Finish(); }

std::string AnalyticsService::StatusName(int status) {
    switch (status) {
        case 0: return "Available";
        case 1: return "UnavailableDisabled";
        case 2: return "UnavailableInvalid";
        case 3: return "UnavilableMissing";
        case 4: return "UnavailablePermission";
        case 5: return "UnavailableUpdaterequired";
        case 6: return "UnavailableUpdating";
        default: return "UnavailableOther";
    }
}

void AnalyticsService::SetHold(bool hold) { hold_ = hold; }

void AnalyticsService::CheckAndFixDependencies(std::function<void(int status)> done) {
    // Never wait here for an earlier check: it is released only at a frame boundary, which
    // this frame cannot reach while it waits.
    unsigned long number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++issued_;
    }
    const int status = nextStatus_;
#ifdef __EMSCRIPTEN__
    // The page has no threads: the check completes on the main loop at the released frame boundary.
    (void)number;
    pending_.push_back([status, done = std::move(done)] { done(status); });
#else
    workers_.emplace_back([this, number, status, done = std::move(done)] {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this, number] { return releasedUpTo_ >= number; });
        lock.unlock();
        done(status);
    });
#endif
}

void AnalyticsService::Attach(Engine& engine) {
    engine.frameStartHooks.push_back([this] { PumpFrame(); });
}

void AnalyticsService::PumpFrame() {
    if ((workers_.empty() && pending_.empty()) || hold_) return;
    Finish();
    // The completion may have logged from the worker; bring its lines into this frame.
    platform_.DrainLog();
}

void AnalyticsService::Finish() {
    // Checks that complete start no new ones before the next frame boundary.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& complete : pending) complete();
    // Released one at a time, oldest first, so their completions keep the order of the checks.
    for (auto& worker : workers_) {
        {
            std::lock_guard lock(mutex_);
            ++releasedUpTo_;
        }
        released_.notify_all();
        worker.join();
    }
    workers_.clear();
}

void AnalyticsService::LogEvent(const std::string& name, const Params& params) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& param : params) {
        const std::string& key = param.first;  // a named copy: lambdas may not capture structured bindings
        std::visit([&](auto&& v) { list.push_back(nlohmann::json::array({key, v})); }, param.second);
    }
    if (!platform_.dataDir.empty()) {
        // What would be sent, kept in the data folder; a link planted there is not written through.
        const auto written = AppendToFile(std::filesystem::path(platform_.dataDir) / "analytics.jsonl",
                                          nlohmann::json{{"name", name}, {"params", list}}.dump() + "\n");
        if (!written && !reportedLogFault_) platform_.Log("AnalyticsService: " + written.error().ToString());
        reportedLogFault_ = reportedLogFault_ || !written;
    }
    platform_.Trace("analytics", {{"name", name}, {"params", list}});
}

}  // namespace quill
