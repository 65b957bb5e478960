#include "platform/standins/AnalyticsService.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"

namespace quill {

AnalyticsService::AnalyticsService(Platform& platform) : platform_(platform) {}

AnalyticsService::~AnalyticsService() {
    {
        std::lock_guard lock(mutex_);
        go_ = true;
    }
    released_.notify_all();
    if (worker_.joinable()) worker_.join();
}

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
    if (worker_.joinable()) worker_.join();
    {
        std::lock_guard lock(mutex_);
        go_ = false;
    }
    pending_ = true;
    const int status = nextStatus_;
    worker_ = std::thread([this, status, done = std::move(done)] {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return go_; });
        lock.unlock();
        done(status);
    });
}

void AnalyticsService::Attach(Engine& engine) {
    engine.frameStartHooks.push_back([this] { PumpFrame(); });
}

void AnalyticsService::PumpFrame() {
    if (!pending_ || hold_) return;
    Finish();
    // The completion may have logged from the worker; bring its lines into this frame.
    platform_.DrainLog();
}

void AnalyticsService::Finish() {
    {
        std::lock_guard lock(mutex_);
        go_ = true;
    }
    released_.notify_all();
    if (worker_.joinable()) worker_.join();
    pending_ = false;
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
