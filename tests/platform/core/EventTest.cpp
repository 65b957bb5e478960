// Events with subscribe and unsubscribe tokens, handlers tied to components, and changes made
// while the event runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Event.h"
#include "platform/media/Camera.h"

namespace quill::test {
namespace {

class EventTest : public EngineTest {};

TEST_F(EventTest, HandlersRunInOrderUntilUnsubscribed) {
    Event<int> claimed;
    std::vector<std::string> heard;
    // Each entry joins the handler's letter with the argument, so the list shows who ran and in
    // which call: "a1" and "b1" from the first, then only "b2" once a is gone.
    EventToken a = claimed.Subscribe([&](int n) { heard.push_back("a" + std::to_string(n)); });
    EventToken b = claimed.Subscribe([&](int n) { heard.push_back("b" + std::to_string(n)); });
    claimed.Invoke(1);
    claimed.Unsubscribe(a);
    EXPECT_FALSE(a) << "the token is spent";
    claimed.Unsubscribe(a);  // twice is no error
    claimed.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(claimed.size(), 1u);
    claimed.Unsubscribe(b);
    EXPECT_TRUE(claimed.empty());
}

TEST_F(EventTest, ChangesWhileTheEventRunsTakeEffectSafely) {
    Event<> tick;
    std::vector<std::string> heard;
    // Both tokens exist before the first handler because it captures them by reference. The
    // handler reads second only when tick runs, by which time it has been filled.
    EventToken second, added;
    tick.Subscribe([&] {
        heard.push_back("first");
        tick.Unsubscribe(second);  // not called this time either
        // Without this check every call would add one more handler. On the second call added is
        // already set, so exactly "first" and "added" are heard.
        if (!added) added = tick.Subscribe([&] { heard.push_back("added"); });
    });
    second = tick.Subscribe([&] { heard.push_back("second"); });
    tick.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"})) << "one added while running waits for the next call";
    heard.clear();
    tick.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));

    // A handler that unsubscribes itself.
    Event<> once;
    int calls = 0;
    // The lambda captures self by reference, so it has to be declared before the subscription
    // whose token it receives.
    EventToken self;
    self = once.Subscribe([&] {
        ++calls;
        once.Unsubscribe(self);
    });
    once.Invoke();
    once.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, AHandlerTiedToAComponentEndsWithIt) {
    Event<> rewardReady;
    int calls = 0;
    GameObject& window = engine.CreateObject("RewardWindow");
    auto& owner = window.AddComponent<Camera>();
    // No token is kept here, so the end of owner is the only thing that can remove this handler.
    rewardReady.Subscribe(owner, [&] { ++calls; });
    rewardReady.Invoke();
    engine.Destroy(window);
    Frames(1);
    rewardReady.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(rewardReady.empty());
}

}  // namespace
}  // namespace quill::test
