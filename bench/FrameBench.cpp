#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace quill {

// The cheapest useful per-frame behaviour: nudge the object back and forth so its place
// keeps changing without wandering off.
class BenchDrifter : public Component {
public:
    float speed = 0.5f;
    int phase = 0;
    void Update() override {
        // Turn round every second of frames.
        if (++phase == 60) {
            phase = 0;
            speed = -speed;
        }
        transform().Translate({speed * Time::deltaTime(), 0, 0});
    }
    static void Declare(TypeBuilder<BenchDrifter>& d) { d.Field("speed", &BenchDrifter::speed); }
};
QUILL_COMPONENT(BenchDrifter)

// Carries a collider across the row of trigger volumes and back, so contacts begin and end.
class BenchSweeper : public Component {
public:
    float speed = 6;
    float span = 40;
    void Update() override {
        glm::vec3 p = transform().position();
        p.x += speed * Time::deltaTime();
        if (p.x > span || p.x < 0) speed = -speed;
        transform().SetPosition(p);
    }
    static void Declare(TypeBuilder<BenchSweeper>& d) { d.Field("speed", &BenchSweeper::speed); }
};
QUILL_COMPONENT(BenchSweeper)

// Counts the contacts a volume sees, so trigger dispatch is part of the frame.
class BenchVolume : public Component {
public:
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
    void OnTriggerExit(Collider&) override { --entered; }
    static void Declare(TypeBuilder<BenchVolume>& d) { d.Field("entered", &BenchVolume::entered); }
};
QUILL_COMPONENT(BenchVolume)

namespace {

// The shape of a benchmark world: per-frame objects (roots or in groups under rotated parents),
// trigger volumes in a square grid on the floor, and moving bodies crossing the grid.
struct WorldShape {
    bool grouped = false;
    int objects = 1000;
    int triggers = 100;
    int movers = 50;
};

struct FrameWorld {
    explicit FrameWorld(WorldShape shape) {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        // Scene objects usually sit in groups under parents, which makes every move map through
        // the parent's placement; the flat layout shows the cost without that.
        const int groups = 50;
        for (int group = 0; group < groups; ++group) {
            GameObject* parent = nullptr;
            if (shape.grouped) {
                parent = &engine.CreateObject("Group" + std::to_string(group));
                parent->transform().SetLocalPosition({float(group), 0, 10});
                parent->transform().SetLocalEulerAngles({0, float(group) * 7, 0});
            }
            const int count = shape.objects / groups + (group < shape.objects % groups ? 1 : 0);
            for (int i = 0; i < count; ++i) {
                GameObject& o = engine.CreateObject("Drifter" + std::to_string(i), parent);
                o.transform().SetLocalPosition({0, float(i % 20), 0});
                o.AddComponent<BenchDrifter>().phase = i % 60;
            }
        }
        // Trigger volumes in a grid on the floor, 10 wide for the usual 100, square beyond that.
        int columns = 10;
        while (columns * columns < shape.triggers) ++columns;
        const int rows = (shape.triggers + columns - 1) / columns;
        GameObject& volumes = engine.CreateObject("Volumes");
        for (int i = 0; i < shape.triggers; ++i) {
            GameObject& v = engine.CreateObject("Volume" + std::to_string(i), &volumes);
            v.transform().SetLocalPosition({float(i % columns) * 4.0f, 0, float(i / columns) * 4.0f});
            auto& box = v.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({2, 2, 2});
            v.AddComponent<BenchVolume>();
        }
        // Moving bodies, spread along the rows so each row has several crossing it.
        for (int i = 0; i < shape.movers; ++i) {
            GameObject& m = engine.CreateObject("Mover" + std::to_string(i));
            m.transform().SetLocalPosition({float(i % 7) * 5.0f, 0, float(i % rows) * 4.0f});
            m.AddComponent<SphereCollider>().SetRadius(0.5f);
            m.AddComponent<Rigidbody>();
            auto& sweeper = m.AddComponent<BenchSweeper>();
            sweeper.span = float(columns) * 4.0f;
            if (i % 2) sweeper.speed = -sweeper.speed;
        }
        // Let every Start run before the timed frames.
        for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    }

    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

// The timed frame, kept out of line so a profiler can count it alone:
// valgrind --tool=callgrind --toggle-collect='*TimedFrame*' build/bin/quill_bench --benchmark_filter=...
[[gnu::noinline]] void TimedFrame(Engine& engine) { engine.Step(1.0 / 60); }

void RunFrames(benchmark::State& state, const WorldShape& shape, double perItem) {
    FrameWorld world(shape);
    for (auto _ : state) TimedFrame(world.engine);
    state.counters["contacts"] = double(world.engine.physics().ContactCount());
    // Time per object, volume or mover, to compare sizes: a growth that stays linear keeps it flat.
    state.counters["per_item"] =
        benchmark::Counter(perItem, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The usual frame: 1,000 per-frame objects, 100 trigger volumes and 50 movers.
void BM_Frame1000Objects100Triggers50Movers(benchmark::State& state) {
    WorldShape shape;
    shape.grouped = state.range(0) != 0;
    RunFrames(state, shape, 1000);
}
BENCHMARK(BM_Frame1000Objects100Triggers50Movers)->ArgName("grouped")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Trigger volumes scaling: 50 movers over grids of 1,000 and 10,000 volumes, no per-frame objects.
void BM_FrameTriggers(benchmark::State& state) {
    WorldShape shape;
    shape.objects = 0;
    shape.triggers = int(state.range(0));
    RunFrames(state, shape, double(shape.triggers));
}
BENCHMARK(BM_FrameTriggers)->ArgName("triggers")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Movers scaling: 50 and 500 bodies crossing the 100 volumes.
void BM_FrameMovers(benchmark::State& state) {
    WorldShape shape;
    shape.objects = 0;
    shape.movers = int(state.range(0));
    RunFrames(state, shape, double(shape.movers));
}
BENCHMARK(BM_FrameMovers)->ArgName("movers")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Per-frame objects scaling: 1,000 and 100,000 drifters, roots and grouped, without physics.
void BM_FrameObjects(benchmark::State& state) {
    WorldShape shape;
    shape.objects = int(state.range(0));
    shape.grouped = state.range(1) != 0;
    shape.triggers = 0;
    shape.movers = 0;
    RunFrames(state, shape, double(shape.objects));
}
BENCHMARK(BM_FrameObjects)
    ->ArgNames({"objects", "grouped"})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
