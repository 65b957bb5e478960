#pragma once
// Stand-in for the host Android activity as the game reaches it through the engine's Android
// player class: its UI thread, which really is another thread running posted tasks in order,
// its application context and the platform toast. Toasts shown on the UI thread reach the main
// loop at the next frame (a `toast` trace entry); to keep play deterministic that frame first
// waits until every task posted before it has run. When the engine ends, so does the UI
// thread: the tasks posted before then run to the end on it first, while the platform they
// log into is still there.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quill {

class Engine;
class Platform;

class AndroidUiThread : public std::enable_shared_from_this<AndroidUiThread> {
public:
    // The toast's duration, as android.widget.Toast names it.
    static constexpr int LENGTH_SHORT = 0;
    static constexpr int LENGTH_LONG = 1;

    // The application context: all a toast needs to know of its app.
    struct Context {
        std::weak_ptr<AndroidUiThread> activity;
    };

    // The platform's toast; makeText and show may only be called on the UI thread.
    class Toast {
    public:
        static Toast makeText(const Context& context, std::string text, int duration);
        void show() const;
        const std::string& text() const { return text_; }

    private:
        std::weak_ptr<AndroidUiThread> activity_;
        std::string text_;
        int duration_ = LENGTH_SHORT;
    };

    // The activity of the running app: one per engine, created on
    // first use and kept by that engine's frame loop until the engine ends.
    static std::shared_ptr<AndroidUiThread> currentActivity();

    explicit AndroidUiThread(Platform& platform);
    ~AndroidUiThread();
    AndroidUiThread(const AndroidUiThread&) = delete;
    AndroidUiThread& operator=(const AndroidUiThread&) = delete;

    void runOnUiThread(std::function<void()> task);
    Context getApplicationContext() { return Context{weak_from_this()}; }
    bool OnUiThread() const;

    // Main loop: waits for the posted tasks, then hands over their log lines and toasts.
    void Attach(Engine& engine);
    void PumpFrame();
    void WaitIdle();
    // Runs what is posted and ends the thread; called on the main thread when the engine ends.
    // Tasks posted later are dropped.
    void Shutdown();

private:
    // Shared with the thread, so that a task that drops the last reference to the activity
    // leaves the thread something to finish with.
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake, idle;
        std::deque<std::function<void()>> tasks;
        bool busy = false;
        bool stopping = false;
        std::vector<std::string> toasts;
    };
    static void Run(const std::shared_ptr<Queue>& queue);
    static void RunQueued(std::shared_ptr<Queue> queue);  // the page's stand-in for the thread
    void PushToast(std::string text);

    Platform& platform_;
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::thread thread_;
};

}  // namespace quill
