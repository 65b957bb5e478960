// The care scene headless: a first load (read, parsed, built and woken, the first frame's starts
// included), and frames of its busiest levels: the four-animal fight with the road traffic
// running, and the race with both rivals running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "care/GameManagerSurvivalCare.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesStore.h"
#include "progress/SavedProgress.h"

namespace quill {
namespace {

struct CareScene {
    explicit CareScene(int level) {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        if (!engine.scenes().SetDirectory(QUILL_SOURCE_SCENES)) std::abort();
        PlayerPrefs::SetInt(SavedProgress::LevelIndexsurvival, level);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    GameObject* Find(const std::string& path) {
        GameObject* o = nullptr;
        std::size_t start = 1;
        while (start <= path.size()) {
            const std::size_t end = path.find('/', start);
            const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            o = o ? o->FindChild(name) : engine.FindRoot(name);
            if (!o || end == std::string::npos) break;
            start = end + 1;
        }
        return o;
    }
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

void BM_CareSceneFirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<CareScene>(4);
        state.ResumeTiming();
        scene->engine.LoadScene("SurvivaCareScene");
        scene->engine.Step(1.0 / 60);
        if (scene->engine.activeSceneName() != "SurvivaCareScene") state.SkipWithError("the care scene did not load");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CareSceneFirstLoad)->Unit(benchmark::kMillisecond);

// Level 4 in play: past the checkpoint, four animals closing in, six carts on the road.
void BM_CareSceneFrameFight(benchmark::State& state) {
    CareScene scene(4);
    scene.engine.LoadScene("SurvivaCareScene");
    scene.Frames(120);
    GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get();
    GameObject* checkpoint = scene.Find("/Levels/Level4/Tasks/Checkpoint");
    GameObject* horse = scene.Find("/Horse0");
    if (!care || !checkpoint || !horse) {
        state.SkipWithError("the level is not as expected");
        return;
    }
    care->BTN_Ins_OK();
    horse->transform().SetPosition(checkpoint->transform().position());
    scene.Frames(10);
    GameObject* wolf = scene.Find("/Levels/Level4/Tasks/Arena/Wolf1");
    GameObject* cart = scene.Find("/RoadTraffic/Cart0");
    if (!wolf || !wolf->activeInHierarchy() || !cart || !cart->activeInHierarchy()) {
        state.SkipWithError("no animals or no traffic");
        return;
    }
    const glm::vec3 wolfAt = wolf->transform().position(), cartAt = cart->transform().position();
    for (auto _ : state) scene.engine.Step(1.0 / 60);
    // The frames measured were frames of play: the animals came on and the carts drove.
    if (wolf->transform().position() == wolfAt || cart->transform().position() == cartAt)
        state.SkipWithError("nothing moved");
}
BENCHMARK(BM_CareSceneFrameFight)->Unit(benchmark::kMicrosecond);

// Level 5 in play: the countdown over, both rivals running their lanes.
void BM_CareSceneFrameRace(benchmark::State& state) {
    CareScene scene(5);
    scene.engine.LoadScene("SurvivaCareScene");
    scene.Frames(120);
    GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get();
    if (!care) {
        state.SkipWithError("no care controller");
        return;
    }
    care->BTN_Ins_OK();
    scene.Frames(60 * 6);
    for (auto _ : state) scene.engine.Step(1.0 / 60);
}
BENCHMARK(BM_CareSceneFrameRace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
