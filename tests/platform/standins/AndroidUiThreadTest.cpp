// The Android UI-thread stand-in: tasks run in order on a thread of their own, and what they
// log and toast reaches the main loop at the next frame.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/services/Debug.h"
#include "platform/standins/AndroidUiThread.h"

namespace quill::test {
namespace {

class AndroidUiThreadTest : public EngineTest {};

TEST_F(AndroidUiThreadTest, TasksRunInOrderOffTheMainThread) {
    auto activity = AndroidUiThread::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(AndroidUiThread::currentActivity(), activity) << "one activity per engine";
    std::vector<int> order;  // written by the UI thread only, read after the frame waited for it
    std::vector<bool> offMain;
    for (int i = 0; i < 5; ++i)
        activity->runOnUiThread([&, i] {
            order.push_back(i);
            offMain.push_back(!platform.OnMainThread());
        });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(offMain, std::vector<bool>(5, true));
}

TEST_F(AndroidUiThreadTest, ToastAndLogLinesReachTheNextFrameInTheOrderWritten) {
    auto activity = AndroidUiThread::currentActivity();
    activity->runOnUiThread([activity, this] {
        platform.Log("Running on UI thread");
        AndroidUiThread::Toast::makeText(activity->getApplicationContext(), "Hello", AndroidUiThread::LENGTH_SHORT)
            .show();
    });
    Frames(1);
    std::vector<std::string> kinds;
    for (auto& e : trace) kinds.push_back(e.kind + ":" + e.fields.value("text", ""));
    EXPECT_EQ(kinds, (std::vector<std::string>{"log:Running on UI thread", "toast:Hello"}));
}

TEST_F(AndroidUiThreadTest, ToastOffTheUiThreadIsRefused) {
    auto activity = AndroidUiThread::currentActivity();
    AndroidUiThread::Toast::makeText(activity->getApplicationContext(), "Hello", AndroidUiThread::LENGTH_SHORT).show();
    Frames(1);
    EXPECT_TRUE(TraceOf("toast").empty());
    EXPECT_TRUE(Logged("off the UI thread"));
}

// A toast task posted just before the app ends, holding the last reference to the activity:
// it runs before the engine's end returns, while the platform it logs into is still there,
// and tasks posted after the end never run.
TEST(AndroidUiThreadLifetime, TasksPostedBeforeTheEngineEndsRunBeforeTheEndReturns) {
    std::atomic<int> ran{0};
    std::atomic<bool> platformThere{false};
    std::shared_ptr<AndroidUiThread> kept;
    {
        Platform platform;
        Engine engine(platform);
        auto activity = AndroidUiThread::currentActivity();
        ASSERT_TRUE(activity);
        for (int i = 0; i < 3; ++i)
            activity->runOnUiThread([activity, &ran, &platformThere] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                platformThere = Platform::TryCurrent() != nullptr;
                if (platformThere) Debug::Log("Running on UI thread");
                ++ran;
            });
        kept = activity;
        activity.reset();
    }
    EXPECT_EQ(ran.load(), 3);
    EXPECT_TRUE(platformThere.load());
    kept->runOnUiThread([&ran] { ++ran; });
    kept.reset();
    EXPECT_EQ(ran.load(), 3);
}

}  // namespace
}  // namespace quill::test
