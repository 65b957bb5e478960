#include "platform/standins/AndroidUiThread.h"

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"

namespace quill {
namespace {
// The engine's frame loop owns the activity; this only finds it again.
std::weak_ptr<AndroidUiThread> gActivity;
Engine* gActivityEngine = nullptr;
}  // namespace

std::shared_ptr<AndroidUiThread> AndroidUiThread::currentActivity() {
    Engine* engine = Engine::TryGet();
    Platform* platform = Platform::TryCurrent();
    if (!engine || !platform) return nullptr;
    auto activity = gActivity.lock();
    if (activity && gActivityEngine == engine) return activity;
    activity = std::make_shared<AndroidUiThread>(*platform);
    activity->Attach(*engine);
    gActivity = activity;
    gActivityEngine = engine;
    return activity;
}

void AndroidUiThread::runOnUiThread(std::function<void()> task) {
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->stopping) return;
        queue_->tasks.push_back(std::move(task));
    }
    queue_->wake.notify_all();
}

#ifdef __EMSCRIPTEN__
// The page has no threads: the UI thread's tasks run on the main loop, in the order they were
// posted, whenever the frame waits for them; "on the UI thread" means inside one of them.
AndroidUiThread::AndroidUiThread(Platform& platform) : platform_(platform) {}

AndroidUiThread::~AndroidUiThread() { Shutdown(); }

bool AndroidUiThread::OnUiThread() const { return queue_->busy; }

void AndroidUiThread::Shutdown() {
    if (OnUiThread()) {
        // The tasks still queued run when the one running now returns.
        queue_->stopping = true;
        return;
    }
    RunQueued(queue_);
    queue_->stopping = true;
    queue_->tasks.clear();
}

void AndroidUiThread::WaitIdle() {
    if (!OnUiThread()) RunQueued(queue_);
}

// Held by its own reference, so a task that drops the last reference to the activity leaves
// the queue to finish with.
void AndroidUiThread::RunQueued(std::shared_ptr<Queue> queue) {
    queue->busy = true;
    while (!queue->tasks.empty()) {
        auto task = std::move(queue->tasks.front());
        queue->tasks.pop_front();
        task();
    }
    queue->busy = false;
}
#else
AndroidUiThread::AndroidUiThread(Platform& platform) : platform_(platform), thread_([queue = queue_] { Run(queue); }) {}

AndroidUiThread::~AndroidUiThread() {
    // The last reference may go with a task on the UI thread itself, which cannot join itself.
    if (OnUiThread()) {
        {
            std::lock_guard lock(queue_->mutex);
            queue_->stopping = true;
        }
        queue_->wake.notify_all();
        thread_.detach();
    } else {
        Shutdown();
    }
}

void AndroidUiThread::Shutdown() {
    if (OnUiThread() || !thread_.joinable()) return;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->stopping = true;
    }
    queue_->wake.notify_all();
    thread_.join();
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.clear();
}

void AndroidUiThread::Run(const std::shared_ptr<Queue>& queue) {
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&] { return queue->stopping || !queue->tasks.empty(); });
        // Tasks posted before the app ends still run, as they would on a real UI thread.
        if (queue->tasks.empty()) return;
        auto task = std::move(queue->tasks.front());
        queue->tasks.pop_front();
        queue->busy = true;
        lock.unlock();
        task();
        task = nullptr;  // what the task captured goes while the thread is still its own
        lock.lock();
        queue->busy = false;
        if (queue->tasks.empty()) queue->idle.notify_all();
    }
}

void AndroidUiThread::WaitIdle() {
    if (OnUiThread()) return;
    std::unique_lock lock(queue_->mutex);
    queue_->idle.wait(lock, [this] { return queue_->tasks.empty() && !queue_->busy; });
}

bool AndroidUiThread::OnUiThread() const { return std::this_thread::get_id() == thread_.get_id(); }
#endif

void AndroidUiThread::PushToast(std::string text) {
    std::lock_guard lock(queue_->mutex);
    queue_->toasts.push_back(std::move(text));
}

namespace {
// Held by the engine's frame hook: keeps the activity alive while the engine runs frames, and
// when the engine drops its hooks (on the main thread) ends the UI thread before letting go, so
// that no task outlives the engine and the last reference never goes on the UI thread.
struct EngineHold {
    std::shared_ptr<AndroidUiThread> activity;
    explicit EngineHold(std::shared_ptr<AndroidUiThread> a) : activity(std::move(a)) {}
    EngineHold(const EngineHold&) = delete;
    EngineHold& operator=(const EngineHold&) = delete;
    ~EngineHold() {
        if (activity) activity->Shutdown();
    }
};
}  // namespace

void AndroidUiThread::Attach(Engine& engine) {
    auto hold = std::make_shared<EngineHold>(shared_from_this());
    engine.frameStartHooks.push_back([hold] { hold->activity->PumpFrame(); });
}

void AndroidUiThread::PumpFrame() {
    WaitIdle();
    std::vector<std::string> toasts;
    {
        std::lock_guard lock(queue_->mutex);
        toasts.swap(queue_->toasts);
    }
    // The tasks' log lines come first: they were written before the toasts were shown.
    platform_.DrainLog();
    for (auto& text : toasts) platform_.Trace("toast", {{"text", text}});
}

AndroidUiThread::Toast AndroidUiThread::Toast::makeText(const Context& context, std::string text, int duration) {
    Toast toast;
    toast.activity_ = context.activity;
    toast.text_ = std::move(text);
    toast.duration_ = duration;
    return toast;
}

void AndroidUiThread::Toast::show() const {
    auto activity = activity_.lock();
    if (!activity) return;
    if (!activity->OnUiThread()) {
        // Android refuses toasts from threads without a looper; so does the stand-in.
        activity->platform_.Log("AndroidUiThread: Toast.show called off the UI thread; ignored");
        return;
    }
    activity->PushToast(text_);
}

}  // namespace quill
