// The taxi scene on its busiest level and the free ride with every errand on the map: a frame
// of play, and loading each scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "TaxiWorld.h"

namespace quill {
namespace {

// The busiest taxi level (TaxiWorld::RideBusiestLevel).
void BM_MainSceneFrameBusiestLevel(benchmark::State& state) {
    TaxiWorld world;
    if (!world.RideBusiestLevel()) state.SkipWithError("not riding level 11");
    for (auto _ : state) world.engine.Step(kFrame);
}
BENCHMARK(BM_MainSceneFrameBusiestLevel)->Unit(benchmark::kMicrosecond);

void BM_FreeModeFrameAllErrands(benchmark::State& state) {
    TaxiWorld world;
    world.Ride("FreeMode");
    if (!world.riding) state.SkipWithError("not riding");
    for (auto _ : state) world.engine.Step(kFrame);
}
BENCHMARK(BM_FreeModeFrameAllErrands)->Unit(benchmark::kMicrosecond);

// A first load of each scene into a new app run (file read and parsed, built and woken).
void BM_LoadTaxiScene(benchmark::State& state, const char* scene) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TaxiWorld>();
        state.ResumeTiming();
        world->engine.LoadScene(scene);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LoadTaxiScene, MainScene, "MainScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadTaxiScene, FreeMode, "FreeMode")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill
