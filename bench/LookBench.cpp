// What the window pays for the look each frame and each load: posing a horse (rebuilt every
// frame it is seen), the ground ray cast the horse controls make on the terrain, and cutting
// a countryside like world/Countryside into drawable chunks with its trees (once per scene).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/Terrain.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {
namespace {

void BM_PoseGallopingHorse(benchmark::State& state) {
    MeshData mesh;
    Pose pose;
    pose.state = "H_Gallop";
    pose.speed = 10;
    for (auto _ : state) {
        pose.cycle = std::fmod(pose.cycle + 0.05f, 1.0f);
        pose.time += 1.0f / 60;
        BuildMeshKind("horse", pose, 0, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = double(mesh.vertices.size());
}
BENCHMARK(BM_PoseGallopingHorse);

struct Countryside {
    Countryside() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        // As the world/Countryside prefab sets it up.
        GameObject& ground = engine.CreateObject("World");
        ground.SetLayer(8);
        terrain = &ground.AddComponent<Terrain>();
        terrain->size = {520, 520};
        terrain->hills = 7;
        terrain->trees = 340, terrain->bushes = 160, terrain->grass = 420;
        for (int k = 0; k < 12; ++k)
            terrain->roads.push_back({{{0, 0, 0}, {float(k * 20 - 120), 0, 150}, {float(k * 10), 0, 240}}, 7, "road"});
        terrain->Rebuild();
        engine.Step(1.0 / 60);
    }
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
    Terrain* terrain = nullptr;
};

void BM_GroundRayOnTerrain(benchmark::State& state) {
    Countryside world;
    RaycastHit first;
    if (!world.engine.physics().Raycast({{0, 30, 0}, {0, -1, 0}}, first, 1u << 8)) std::abort();
    float x = -200;
    for (auto _ : state) {
        x = x > 200 ? -200 : x + 1.3f;
        RaycastHit hit;
        benchmark::DoNotOptimize(world.engine.physics().Raycast({{x, 30, x * 0.5f}, {0, -1, 0}}, hit, 1u << 8));
    }
}
BENCHMARK(BM_GroundRayOnTerrain);

void BM_CountrysideChunks(benchmark::State& state) {
    Countryside world;
    for (auto _ : state) benchmark::DoNotOptimize(world.terrain->BuildChunks(16).size());
}
BENCHMARK(BM_CountrysideChunks)->Unit(benchmark::kMillisecond);

void BM_CountrysideHeights(benchmark::State& state) {
    Countryside world;
    for (auto _ : state) world.terrain->Rebuild();
}
BENCHMARK(BM_CountrysideHeights)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
