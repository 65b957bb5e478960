#include "BenchScene.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/SceneLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace quill {

namespace {

// A scratch file of this process's own, removed when the process ends: two benchmark runs at once
// must never read each other's half-written scene.
struct ScratchFile {
    explicit ScratchFile(const std::string& stem)
        : path(std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + ".json")) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    std::filesystem::path path;
};

const std::filesystem::path& SceneFile() {
    static const ScratchFile file("quill-bench-2000");
    static const bool written = (bench::WriteScene(file.path), true);
    (void)written;
    return file.path;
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

// Loading the same file again, as a restart does: the scene's text is read and parsed again
// (only prefabs stay parsed), and the scene that was there is torn down as part of the load.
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

// Building and waking from a parse made beforehand, without tearing down a previous scene.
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

// The first load in a new process: a helper program beside this one loads the scene once and
// reports the load's own time, so nothing is parsed, cached or allocated beforehand.
void BM_LoadScene2000FirstInProcess(benchmark::State& state) {
    const auto& file = SceneFile();
    const auto helper = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quill_first_load";
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return state.SkipWithError("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::string program = helper.string(), scene = file.string();
        char* argv[] = {program.data(), scene.data(), nullptr};
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        std::string out;
        char buffer[64];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
        close(pipeEnds[0]);
        int status = 0;
        if (spawned == 0) waitpid(child, &status, 0);
        if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty())
            return state.SkipWithError("the helper did not load the scene");
        state.SetIterationTime(std::strtod(out.c_str(), nullptr) / 1e6);
    }
}
BENCHMARK(BM_LoadScene2000FirstInProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

// Heap handed out: the general heap's, less what the block pool holds but has not handed out.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    const BlockPool::Usage pool = BlockPool::usage();
    return info.uordblks + info.hblkhd - (pool.reserved - pool.inUse);
}

// Heap kept per object while a loaded 2,000-object scene is up, everything the load left
// behind included (the engine's own lists, caches and handle slots).
void BM_MemoryPerLoadedObject(benchmark::State& state) {
    const auto& file = SceneFile();
    double perObject = 0;
    for (auto _ : state) {
        auto world = std::make_unique<Headless>();
        malloc_trim(0);
        const std::size_t before = HeapInUse();
        if (!world->engine.LoadSceneFile(file)) state.SkipWithError("the scene did not load");
        const std::size_t after = HeapInUse();
        perObject = double(after - before) / bench::kSceneObjects;
        world.reset();
    }
    state.counters["bytes_per_object"] = perObject;
}
BENCHMARK(BM_MemoryPerLoadedObject)->Iterations(1)->Unit(benchmark::kMillisecond);

// Tearing down a scene of 200,000 objects, each with a collider, when the next scene replaces
// it: 2,000 groups of 100, or every object a root of the scene.
void BM_Teardown200000(benchmark::State& state) {
    const int perGroup = int(state.range(0));
    const ScratchFile scratch("quill-bench-empty");
    const auto& empty = scratch.path;
    std::ofstream(empty) << R"({"objects": []})";
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Headless>();
        for (int g = 0; g < 200000 / perGroup; ++g) {
            GameObject& root = world->engine.CreateObject("Group" + std::to_string(g));
            for (int i = 0; i < perGroup; ++i) {
                GameObject& o = i == 0 ? root : world->engine.CreateObject("Item" + std::to_string(i), &root);
                o.AddComponent<BoxCollider>();
                o.AddComponent<BenchLinked>();
            }
        }
        state.ResumeTiming();
        if (!world->engine.LoadSceneFile(empty)) state.SkipWithError("the empty scene did not load");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Teardown200000)->ArgName("per_group")->Arg(100)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
