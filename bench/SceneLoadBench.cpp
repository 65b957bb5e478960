#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Handles.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/SceneLibrary.h"
#include "platform/core/TypeBuilder.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace quill {

// A component with the field kinds scenes carry most: numbers, a text and a reference that
// the loader resolves after the whole tree is built.
class BenchLinked : public Component {
public:
    float weight = 0;
    std::string label;
    ObjectRef neighbour;
    static void Declare(TypeBuilder<BenchLinked>& d) {
        d.Field("weight", &BenchLinked::weight)
            .Field("label", &BenchLinked::label)
            .Field("neighbour", &BenchLinked::neighbour);
    }
};
QUILL_COMPONENT(BenchLinked)

namespace {

constexpr int kGroups = 200;
constexpr int kChildrenPerGroup = 9;  // 200 roots + 1,800 children = 2,000 objects

// A scene of 2,000 objects: groups of a root and its children, each with a renderer, every
// other one with a collider and every one with a component referring to a sibling.
std::filesystem::path WriteScene() {
    const auto file = std::filesystem::temp_directory_path() / "quill-bench-2000.json";
    nlohmann::json objects = nlohmann::json::array();
    for (int g = 0; g < kGroups; ++g) {
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < kChildrenPerGroup; ++c) {
            nlohmann::json components = nlohmann::json::array();
            components.push_back({{"type", "MeshRenderer"}, {"shape", "sphere"}, {"color", {0.2, 0.4, 0.6, 1}}});
            if (c % 2 == 0) components.push_back({{"type", "BoxCollider"}, {"size", {1, 2, 1}}});
            components.push_back({{"type", "BenchLinked"},
                                  {"weight", c * 0.5},
                                  {"label", "item"},
                                  {"neighbour", "../Item" + std::to_string((c + 1) % kChildrenPerGroup)}});
            children.push_back({{"name", "Item" + std::to_string(c)},
                                {"position", {c, 0, 0}},
                                {"rotation", {0, c * 10, 0}},
                                {"components", components}});
        }
        objects.push_back({{"name", "Group" + std::to_string(g)},
                           {"tag", "Untagged"},
                           {"position", {g, 0, 5}},
                           {"components", nlohmann::json::array({{{"type", "BenchLinked"}, {"neighbour", "Item0"}}})},
                           {"children", children}});
    }
    std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump(1);
    return file;
}

const std::filesystem::path& SceneFile() {
    static const std::filesystem::path file = WriteScene();
    return file;
}

struct Headless {
    Headless() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
    }
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

// A first load: the file is read and parsed, then built and woken. Each run gets a new engine
// so the parse cache starts empty; making and ending the engine is left out of the figure.
void BM_LoadScene2000Fresh(benchmark::State& state) {
    const auto& file = SceneFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Headless>();
        state.ResumeTiming();
        if (!world->engine.LoadSceneFile(file)) state.SkipWithError("the scene did not load");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene2000Fresh)->Unit(benchmark::kMillisecond);

// Loading the same file again, as a restart does: the parse is cached, and the scene that was
// there is torn down as part of the load.
void BM_LoadScene2000Cached(benchmark::State& state) {
    const auto& file = SceneFile();
    Headless world;
    world.engine.LoadSceneFile(file);
    for (auto _ : state) {
        if (!world.engine.LoadSceneFile(file)) state.SkipWithError("the scene did not load");
    }
}
BENCHMARK(BM_LoadScene2000Cached)->Unit(benchmark::kMillisecond);

// The parse alone, to tell reading apart from building.
void BM_ParseScene2000(benchmark::State& state) {
    const auto& file = SceneFile();
    for (auto _ : state) {
        auto parsed = ParseJsonFile(file);
        if (!parsed) state.SkipWithError("the scene did not parse");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseScene2000)->Unit(benchmark::kMillisecond);

// Building and waking from the cached parse, without tearing down a previous scene.
void BM_BuildAndWake2000(benchmark::State& state) {
    const auto& file = SceneFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Headless>();
        world->engine.scenes().Parse(file);
        state.ResumeTiming();
        LoadReport report = world->engine.scenes().BuildScene(world->engine, file);
        if (!report) state.SkipWithError("the scene did not build");
        for (auto* root : report.roots) world->engine.Wake(*root);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndWake2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
