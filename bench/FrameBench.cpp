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

struct FrameWorld {
    // With `grouped`, the per-frame movers are children of 50 parents; otherwise they are roots.
    explicit FrameWorld(bool grouped) {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        // Scene objects usually sit in groups under parents, which makes every move map through
        // the parent's placement; the flat layout shows the cost without that.
        for (int group = 0; group < 50; ++group) {
            GameObject* parent = nullptr;
            if (grouped) {
                parent = &engine.CreateObject("Group" + std::to_string(group));
                parent->transform().SetLocalPosition({float(group), 0, 10});
                parent->transform().SetLocalEulerAngles({0, float(group) * 7, 0});
            }
            for (int i = 0; i < 20; ++i) {
                GameObject& o = engine.CreateObject("Drifter" + std::to_string(i), parent);
                o.transform().SetLocalPosition({0, float(i), 0});
                o.AddComponent<BenchDrifter>().phase = i;
            }
        }
        // Trigger volumes in a 10 x 10 grid on the floor.
        GameObject& volumes = engine.CreateObject("Volumes");
        for (int i = 0; i < 100; ++i) {
            GameObject& v = engine.CreateObject("Volume" + std::to_string(i), &volumes);
            v.transform().SetLocalPosition({float(i % 10) * 4.0f, 0, float(i / 10) * 4.0f});
            auto& box = v.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {2, 2, 2};
            v.AddComponent<BenchVolume>();
        }
        // Moving bodies, spread along the rows so each row has several crossing it.
        for (int i = 0; i < 50; ++i) {
            GameObject& m = engine.CreateObject("Mover" + std::to_string(i));
            m.transform().SetLocalPosition({float(i % 7) * 5.0f, 0, float(i % 10) * 4.0f});
            m.AddComponent<SphereCollider>().radius = 0.5f;
            m.AddComponent<Rigidbody>();
            auto& sweeper = m.AddComponent<BenchSweeper>();
            if (i % 2) sweeper.speed = -sweeper.speed;
        }
        // Let every Start run before the timed frames.
        for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    }

    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

void BM_Frame1000Objects100Triggers50Movers(benchmark::State& state) {
    FrameWorld world(state.range(0) != 0);
    for (auto _ : state) {
        world.engine.Step(1.0 / 60);
    }
    state.counters["contacts"] = double(world.engine.physics().ContactCount());
}
BENCHMARK(BM_Frame1000Objects100Triggers50Movers)->ArgName("grouped")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
