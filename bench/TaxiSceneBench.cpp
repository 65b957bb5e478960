// The taxi scene on its busiest level and the free ride with every errand on the map: a frame
// of play, and loading each scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/kits/horse/RideControls.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesStore.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AnalyticsService.h"
#include "taxi/GameManager.h"

namespace quill {
namespace {

constexpr double kFrame = 1.0 / 60;

struct TaxiWorld {
    TaxiWorld() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        engine.scenes().SetDirectory(QUILL_SOURCE_SCENES);
        platform.ads = std::make_shared<AdService>();
        platform.ads->Attach(engine);
        platform.analytics = std::make_shared<AnalyticsService>(platform);
        platform.analytics->Attach(engine);
    }
    // Plays into the level: instructions confirmed, the rider on the horse, galloping ahead.
    void Ride(const char* scene) {
        PlayerPrefs::SetInt("HorseBought0", 1);
        engine.LoadScene(scene);
        for (int i = 0; i < 3; ++i) engine.Step(kFrame);
        GameManager* gm = GameManager::instance.get();
        if (!gm->isFreeMode) gm->BTN_Ins_OK();
        auto* rider = engine.FindObjectOfType<RiderLocomotion>();
        rider->transform().SetPosition({1.3f, 0, 5});
        engine.Step(kFrame);
        rider->Mount();

        if (auto* controls = engine.FindObjectOfType<RideControls>()) controls->Gallop();
        platform.joystick = {0.2f, 1};
        HorseLocomotion* horse = rider->mount.get();
        const glm::vec3 before = horse ? horse->transform().position() : glm::vec3(0);
        for (int i = 0; i < 150; ++i) engine.Step(kFrame);
        riding = horse && glm::distance(before, horse->transform().position()) > 10;
    }
    bool riding = false;
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

// Level 11 has the longest course: five rings ahead, the minimap up, the horse galloping.
void BM_MainSceneFrameBusiestLevel(benchmark::State& state) {
    TaxiWorld world;
    PlayerPrefs::SetInt("LevelIndex", 11);
    world.Ride("MainScene");
    if (!world.riding || GameManager::instance->levelIndex != 11) state.SkipWithError("not riding level 11");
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
