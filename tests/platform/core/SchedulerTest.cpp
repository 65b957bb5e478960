// Delayed calls by operation name and timed sequences: scaled time, next-frame delays, order of
// equal due times, cancelling, misspelt names, and the owner's life deciding what still runs.
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

namespace quill::test {

// Records each call as "label:what@frame".
class CallProbe : public Component {
public:
    std::string label = "p";
    int pings = 0;
    int stopAfter = 0;  // a repeating Ping cancels itself after this many calls
    std::function<void(CallProbe&)> onUpdate;

    void Ping() {
        ++pings;
        Note(fmt::format("{}:Ping@{}", label, Engine::Get().frameCount()));
        if (stopAfter && pings >= stopAfter) CancelInvoke("Ping");
    }
    void Say(std::string what) { Note(fmt::format("{}:{}@{}", label, what, Engine::Get().frameCount())); }
    void StopPinging() { CancelInvoke("Ping"); }
    void Update() override {
        if (auto action = std::exchange(onUpdate, nullptr)) action(*this);
    }

    // Each step notes its frame; the guard notes when the sequence's frame is freed.
    struct Guard {
        std::string what;
        ~Guard() { Note(what); }
    };
    Sequence Steps(double wait) {
        Guard guard{label + ":sequence freed"};
        Note(fmt::format("{}:begin@{}", label, Engine::Get().frameCount()));
        co_await Wait{wait};
        Note(fmt::format("{}:waited@{}", label, Engine::Get().frameCount()));
        co_await NextFrame{};
        Note(fmt::format("{}:next@{}", label, Engine::Get().frameCount()));
        co_await Wait{0};
        Note(fmt::format("{}:end@{}", label, Engine::Get().frameCount()));
    }

    static void Declare(TypeBuilder<CallProbe>& d) {
        d.Method("Ping", &CallProbe::Ping)
            .Method("Say", &CallProbe::Say)
            .Method("StopPinging", &CallProbe::StopPinging);
    }
};
QUILL_COMPONENT(CallProbe)

namespace {

using Entries = std::vector<std::string>;

// Frames are 0.25 s, exact in binary, so due times land on frame boundaries.
class SchedulerTest : public EngineTest {
protected:
    CallProbe& Probe(std::string label) {
        auto& p = engine.CreateObject(label).AddComponent<CallProbe>();
        p.label = std::move(label);
        return p;
    }
};

TEST_F(SchedulerTest, InvokeRunsOnceAfterItsDelayInScaledTime) {
    CallProbe& p = Probe("p");
    p.Invoke("Ping", 1.0);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    Frames(10);
    EXPECT_EQ(Take(), (Entries{"p:Ping@4"}));
    EXPECT_FALSE(p.IsInvoking());

    // Held while time stands still, then runs on the scaled clock.
    engine.SetTimeScale(0);
    p.Invoke("Ping", 0.5);
    Frames(8);
    EXPECT_TRUE(Take().empty());
    engine.SetTimeScale(2);
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"p:Ping@19"}));
}

TEST_F(SchedulerTest, DelayZeroRunsAtTheNextFrameNeverTheCurrentOne) {
    CallProbe& p = Probe("p");
    p.InvokeWith("Say", "between", 0);  // between frames: the next frame is frame 1
    p.onUpdate = [](CallProbe& self) {
        self.InvokeWith("Say", "posted@1", 0);
        self.InvokeWith("Say", "negative", -5);
    };
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"p:between@1"}));
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"p:negative@2", "p:posted@1@2"}));
}

TEST_F(SchedulerTest, InvokeRepeatingWaitsItsFirstDelayThenKeepsItsPeriod) {
    CallProbe& p = Probe("p");
    p.InvokeRepeating("Ping", 0.5, 1.0);
    Frames(14);
    EXPECT_EQ(Take(), (Entries{"p:Ping@2", "p:Ping@6", "p:Ping@10", "p:Ping@14"}));
    EXPECT_TRUE(p.IsInvoking("Ping"));
}

TEST_F(SchedulerTest, EqualDueTimesRunInTheOrderPostedAndEarlierDueTimesFirst) {
    CallProbe& a = Probe("a");
    CallProbe& b = Probe("b");
    b.InvokeWith("Say", "one", 0.5);
    a.InvokeWith("Say", "two", 0.5);
    b.InvokeWith("Say", "three", 0.5);
    a.InvokeWith("Say", "early", 0.25);  // posted last, due first; both run in frame 2
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"a:early@1"}));
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"b:one@2", "a:two@2", "b:three@2"}));

    // Earlier due first, also when one long frame catches up on both.
    a.InvokeWith("Say", "x", 0.3);
    b.InvokeWith("Say", "y", 0.1);
    engine.Step(1.0);
    EXPECT_EQ(Take(), (Entries{"b:y@3", "a:x@3"}));
}

TEST_F(SchedulerTest, CancelInvokeStopsByNameOrAllAndFromInsideTheCall) {
    CallProbe& p = Probe("p");
    p.InvokeRepeating("Ping", 0.25, 0.25);
    p.InvokeWith("Say", "kept", 0.5);
    p.CancelInvoke("Ping");
    EXPECT_FALSE(p.IsInvoking("Ping"));
    EXPECT_TRUE(p.IsInvoking());
    Frames(4);
    EXPECT_EQ(Take(), (Entries{"p:kept@2"}));

    p.InvokeWith("Say", "a", 1);
    p.Invoke("Ping", 1);
    p.CancelInvoke();
    Frames(8);
    EXPECT_TRUE(Take().empty());

    // A repeating call that cancels itself stays cancelled.
    p.stopAfter = 3;
    p.pings = 0;
    p.InvokeRepeating("Ping", 0.25, 0.25);
    Frames(10);
    EXPECT_EQ(p.pings, 3);
    EXPECT_FALSE(p.IsInvoking());

    // Cancelled by another call due in the same frame, before it runs.
    Take();
    CallProbe& q = Probe("q");
    q.Invoke("StopPinging", 0.25);
    q.Invoke("Ping", 0.25);
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SchedulerTest, UnknownOperationIsLoggedWithTheCallersPlaceAndIgnored) {
    CallProbe& p = Probe("p");
    struct Case {
        const char* what;
        std::function<int()> post;  // returns the line of the call
    };
    const Case cases[] = {
        {"Invoke",
         [&] {
             const int line = __LINE__ + 1;
             p.Invoke("Pong", 0.25);
             return line;
         }},
        {"InvokeWith",
         [&] {
             const int line = __LINE__ + 1;
             p.InvokeWith("Pong", 3, 0.25);
             return line;
         }},
        {"InvokeRepeating",
         [&] {
             const int line = __LINE__ + 1;
             p.InvokeRepeating("Pong", 0.25, 1);
             return line;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        log.clear();
        const int line = k.post();
        const std::string where = fmt::format("SchedulerTest.cpp:{}: ", line);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(where), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("CallProbe has no operation 'Pong'"), std::string::npos) << log[0];
        EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
        Frames(2);
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(SchedulerTest, CallsRunWhileTheOwnerIsInactiveAndStopWhenItIsDestroyed) {
    CallProbe& p = Probe("p");
    p.Invoke("Ping", 0.5);
    p.InvokeRepeating("Say", 0.25, 0.25);  // a call with an argument, repeated without one
    p.gameObject().SetActive(false);
    p.SetEnabled(false);
    Frames(2);
    const Entries whileInactive = Take();
    EXPECT_NE(std::find(whileInactive.begin(), whileInactive.end(), "p:Ping@2"), whileInactive.end());

    p.InvokeRepeating("Ping", 0.25, 0.25);
    engine.Destroy(p.gameObject());
    Frames(1);  // destroyed at the end of this frame, after its calls for the frame
    Take();
    Frames(5);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);

    // Destroying only the component stops its calls too.
    CallProbe& q = Probe("q");
    q.InvokeRepeating("Ping", 0.5, 0.25);
    engine.Destroy(q);
    Frames(4);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, SequenceWaitsInScaledTimeAndNextFrameInFrames) {
    CallProbe& p = Probe("p");
    p.StartSequence(p.Steps(0.5));
    EXPECT_EQ(Take(), (Entries{"p:begin@0"})) << "a sequence runs at once up to its first wait";
    Frames(6);
    EXPECT_EQ(Take(), (Entries{"p:waited@2", "p:next@3", "p:end@4", "p:sequence freed"}));

    // At time scale 0 a wait holds but a frame still passes; Wait{0} still means next frame.
    p.onUpdate = [](CallProbe& self) { self.StartSequence(self.Steps(0.25)); };
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"p:begin@7"}));
    engine.SetTimeScale(0);
    Frames(5);
    EXPECT_TRUE(Take().empty());
    engine.SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(Take(), (Entries{"p:waited@13", "p:next@14", "p:end@15", "p:sequence freed"}));
}

TEST_F(SchedulerTest, SequenceRunsWhileInactiveAndIsFreedUnresumedWhenItsOwnerIsDestroyed) {
    CallProbe& p = Probe("p");
    p.StartSequence(p.Steps(0.25));
    p.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"p:begin@0", "p:waited@1"}));

    CallProbe& q = Probe("q");
    q.StartSequence(q.Steps(10));
    Take();
    engine.Destroy(q.gameObject());
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"p:next@2", "q:sequence freed"}));
    Frames(40);
    EXPECT_EQ(Take(), (Entries{"p:end@3", "p:sequence freed"}));
    EXPECT_EQ(engine.scheduler().PendingCount(), 0u);
}

// Due times are reached on the frame whose time they fall on, at common frame rates and after
// a long run as well as at the start: a wait of D seconds at N frames a second takes D x N frames.
TEST_F(SchedulerTest, DueTimesLandOnTheirFrameAtCommonFrameRatesEvenLateInTheGame) {
    struct Case {
        int fps;
        double delay;
        int frames;
    };
    const std::vector<Case> cases{{60, 0.3, 18}, {60, 0.7, 42},  {60, 2.5, 150}, {30, 0.1, 3},
                                  {50, 0.3, 15}, {144, 0.5, 72}, {120, 1.0, 120}};
    for (bool late : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} s at {} fps{}", c.delay, c.fps, late ? " ten minutes in" : ""));
            const double dt = 1.0 / c.fps;
            if (late)
                for (int i = 0; i < 600 * c.fps; ++i) engine.Step(dt);
            CallProbe& p = Probe("p");
            p.Invoke("Ping", c.delay);
            p.StartSequence(p.Steps(c.delay));
            const auto start = engine.frameCount();
            Take();
            for (int i = 0; i < c.frames + 2; ++i) engine.Step(dt);
            const Entries journal = Take();
            const auto due = start + std::uint64_t(c.frames);
            EXPECT_NE(std::find(journal.begin(), journal.end(), fmt::format("p:Ping@{}", due)), journal.end())
                << ::testing::PrintToString(journal);
            EXPECT_NE(std::find(journal.begin(), journal.end(), fmt::format("p:waited@{}", due)), journal.end())
                << ::testing::PrintToString(journal);
            engine.Destroy(p.gameObject());
        }
    }
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirPeriodWithoutDrift) {
    CallProbe& p = Probe("p");
    p.InvokeRepeating("Ping", 0.3, 0.3);
    for (int i = 0; i < 18 * 1000; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(p.pings, 1000);
    EXPECT_EQ(Journal().back(), "p:Ping@18000");
}

}  // namespace
}  // namespace quill::test
