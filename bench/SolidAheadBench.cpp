#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/horse/SolidAhead.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace quill {
namespace {

constexpr int kColumns = 60, kRows = 50;  // 3,000 props
constexpr float kSpacing = 6.0f;
constexpr unsigned kSolidLayer = 9;
constexpr BodyExtent kHorse{1.3f, 0.5f, 2.0f};

// A free ride's props: 3,000 static solid boxes a few metres apart on the solid layer, a few
// trigger zones among them, and the ground on a layer of its own.
struct PropWorld {
    PropWorld() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        for (int i = 0; i < kColumns * kRows; ++i) {
            GameObject& o = engine.CreateObject("Prop" + std::to_string(i));
            o.SetLayer(int(kSolidLayer));
            o.transform().SetPosition({float(i % kColumns) * kSpacing, 0, float(i / kColumns) * kSpacing});
            o.transform().SetEulerAngles({0, float(i % 90), 0});
            o.AddComponent<BoxCollider>().SetSize({1.2f, 1.5f, 0.4f});
            if (i % 50 == 0) {
                GameObject& zone = engine.CreateObject("Zone" + std::to_string(i));
                zone.transform().SetPosition(o.transform().position());
                auto& box = zone.AddComponent<BoxCollider>();
                box.SetTrigger(true);
                box.SetSize({8, 4, 8});
            }
        }
        GameObject& ground = engine.CreateObject("Ground");
        ground.transform().SetPosition({kColumns * kSpacing / 2, -0.5f, kRows * kSpacing / 2});
        ground.AddComponent<BoxCollider>().SetSize({kColumns * kSpacing, 1, kRows * kSpacing});
        for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    }
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

// How the horse asked before the world had a box query: one pass over every collider through
// the ray cast's visitor, the bounds filtered here. Kept to show what the query saves.
bool SolidAheadByScan(glm::vec3 feet, glm::vec3 direction, float step, const BodyExtent& body, unsigned mask) {
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), direction));
    const float range = body.reach + step;
    const float near = range + body.halfWidth;
    bool blocked = false;
    RaycastHit none;
    Engine::Get().physics().Raycast({feet, direction}, none, mask, [&](const Collider& c) {
        if (blocked || c.isTrigger()) return false;
        const Aabb b = c.WorldBounds();
        if (b.min.x > feet.x + near || b.max.x < feet.x - near || b.min.z > feet.z + near || b.max.z < feet.z - near)
            return false;
        for (float up : {0.2f, 0.75f})
            for (float across : {-1.0f, 0.0f, 1.0f}) {
                const glm::vec3 from = feet + glm::vec3(0, body.height * up, 0) + side * (body.halfWidth * across);
                const float t = c.Raycast(from, direction);
                if (t > 1e-3f && t < range) blocked = true;
            }
        return false;
    });
    return blocked;
}

template <bool (*Ask)(glm::vec3, glm::vec3, float, const BodyExtent&, unsigned)>
void RunAsks(benchmark::State& state) {
    PropWorld world;
    // A ride across the props, heading a little off the grid, so some asks meet a prop.
    const glm::vec3 direction = glm::normalize(glm::vec3(1, 0, 0.3f));
    glm::vec3 feet{kSpacing * 0.5f, 0, kSpacing * 10.3f};
    int blocked = 0, asks = 0;
    for (auto _ : state) {
        const bool hit = Ask(feet, direction, 0.15f, kHorse, 1u << kSolidLayer);
        benchmark::DoNotOptimize(hit);
        blocked += hit;
        feet += direction * 0.15f;
        if (feet.x > kColumns * kSpacing) feet.x = kSpacing * 0.5f, feet.z = kSpacing * 10.3f;
        ++asks;
    }
    state.counters["blocked_share"] = asks ? double(blocked) / asks : 0;
}

void BM_SolidAheadAmong3000Props(benchmark::State& state) { RunAsks<&SolidAhead>(state); }
void BM_SolidAheadAmong3000PropsByScan(benchmark::State& state) { RunAsks<&SolidAheadByScan>(state); }

}  // namespace

BENCHMARK(BM_SolidAheadAmong3000Props);
BENCHMARK(BM_SolidAheadAmong3000PropsByScan);

}  // namespace quill
