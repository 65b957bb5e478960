#include "app/Demo.h"

#include <iostream>

#include "app/Runner.h"
#include "app/Scenario.h"

namespace quill {

// The demo plays what the scenes hold so far: the menu's loading panel, the first-run detour
// to the onboarding ride, and on to the chosen mode's scene. It grows with the scenes.
static const char* kDemoScript = R"(
log "Launching the app: the first scene of the scene list opens."
start
frames 2
log "The menu scene is up; the player starts a level and the loading panel fills its bar."
set /LoadingPanel.active true
wait until scene == OnBording max 30
log "First run: the loading panel detoured to the onboarding ride."
prefs int FirstTime 1
prefs string Mode "one"
log "The onboarding ride is done; its loading panel routes by the saved mode (taxi)."
set /LoadingPanel.active true
wait until scene == MainScene max 30
log "The taxi scene is loaded. End of the demo."
)";

int RunDemo(const std::filesystem::path& dataDir, const std::filesystem::path& scenesDir,
            const std::filesystem::path& traceFile) {
    auto script = scenario::ParseScenarioText(kDemoScript, "demo");
    if (!script) {
        std::cerr << script.error().ToString() << "\n";
        return 2;
    }
    // The demo plays a first run, so it keeps its store apart from the player's saves.
    Session session({dataDir / "demo", scenesDir, traceFile, true});
    if (!session.Open()) return 2;
    session.store().DeleteAll();
    session.onTrace = [](std::string_view kind, const nlohmann::json& entry) {
        if (kind == "scene") std::cout << "  [scene] " << entry.value("name", "") << "\n";
    };
    Runner runner(session, *script);
    return int(runner.Run());
}

}  // namespace quill
