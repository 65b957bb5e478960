// The menu scene headless: a first load of the whole scene (read, parsed, built and woken, the
// first frame's starts included), and opening a reward window from the menu's buttons.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frontend/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

struct Menu {
    Menu() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        if (!engine.scenes().SetDirectory(QUILL_SOURCE_SCENES)) std::abort();
    }
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
};

void BM_MenuSceneFirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<Menu>();
        state.ResumeTiming();
        menu->engine.LoadScene("MainMenu");
        menu->engine.Step(1.0 / 60);
        if (menu->engine.activeSceneName() != "MainMenu") state.SkipWithError("the menu did not load");
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuSceneFirstLoad)->Unit(benchmark::kMillisecond);

// The daily button, then the frame that draws the window: what a player waits for.
void BM_MenuOpenDailyWindow(benchmark::State& state) {
    Menu menu;
    menu.engine.LoadScene("MainMenu");
    menu.engine.Step(1.0 / 60);
    MainMenu* main = MainMenu::Instance.get();
    if (!main) {
        state.SkipWithError("no menu");
        return;
    }
    for (auto _ : state) {
        main->OpenCloseDailyRewds(true);
        menu.engine.Step(1.0 / 60);
        benchmark::DoNotOptimize(menu.engine.ui().DrawList().size());
        main->OpenCloseDailyRewds(false);
    }
}
BENCHMARK(BM_MenuOpenDailyWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
