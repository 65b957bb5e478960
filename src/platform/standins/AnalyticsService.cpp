#include "platform/standins/AnalyticsService.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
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
    workers_.emplace_back([this, number, status, done = std::move(done)] {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this, number] { return releasedUpTo_ >= number; });
        lock.unlock();
        done(status);
    });
}

void AnalyticsService::Attach(Engine& engine) {
    engine.frameStartHooks.push_back([this] { PumpFrame(); });
}

void AnalyticsService::PumpFrame() {
    if (workers_.empty() || hold_) return;
    Finish();
    // The completion may have logged from the worker; bring its lines into this frame.
    platform_.DrainLog();
}

void AnalyticsService::Finish() {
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
    for (auto& [key, value] : params)
        std::visit([&](auto&& v) { list.push_back(nlohmann::json::array({key, v})); }, value);
    if (!platform_.dataDir.empty()) {
        std::ofstream out(std::filesystem::path(platform_.dataDir) / "analytics.jsonl", std::ios::app);
        out << nlohmann::json{{"name", name}, {"params", list}}.dump() << "\n";
    }
    platform_.Trace("analytics", {{"name", name}, {"params", list}});
}

}  // namespace quill
