#pragma once
// Stand-in for the analytics SDK. The dependency check completes on a worker thread with
// the status the runner set (0, available, by default); to keep play deterministic the worker
// is released at a frame boundary and the frame waits for it, unless the check is held.
// A check started while earlier ones still wait (the menu entered again, two bootstraps in a
// scene) gets a worker of its own; the next released frame boundary completes them all in order.
// Logged events are appended as JSON lines to analytics.jsonl in the data folder (what would
// be sent) and go to the trace.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace quill {

class Engine;
class Platform;

class AnalyticsService {
public:
    using Param = std::variant<std::string, double>;
    using Params = std::vector<std::pair<std::string, Param>>;

    explicit AnalyticsService(Platform& platform);
    ~AnalyticsService();

    // Runner controls.
    void SetNextStatus(int status) { nextStatus_ = status; }
    void SetHold(bool hold);

    // SDK: starts the check; `done` runs on the worker thread with the status.
    void CheckAndFixDependencies(std::function<void(int status)> done);
    void LogEvent(const std::string& name, const Params& params = {});
    static std::string StatusName(int status);

    // Releases a pending check at the start of each frame and waits for it to complete.
    void Attach(Engine& engine);
    void PumpFrame();

private:
    void Finish();
    Platform& platform_;
    bool reportedLogFault_ = false;  // a log that cannot be written is told of once
    int nextStatus_ = 0;
    bool hold_ = false;
    std::mutex mutex_;
    std::condition_variable released_;
    // Checks are numbered; a worker runs once `released_` reaches its number.
    unsigned long issued_ = 0;
    unsigned long releasedUpTo_ = 0;
    std::vector<std::thread> workers_;
    // Where there are no threads (the page), the checks wait here to complete in order.
    std::vector<std::function<void()>> pending_;
};

}  // namespace quill
