#include "app/player/Player.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

#include <SDL.h>

#include "app/Runner.h"
#include "app/Session.h"
#include "app/player/AdOverlay.h"
#include "app/player/FrameStats.h"
#include "app/player/PlayerSettings.h"
#include "platform/core/PrintableText.h"
#include "platform/services/Platform.h"
#include "platform/services/UrlOpener.h"

namespace quill {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of the whole process so far (every thread, the software renderer's included).
double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

int PlayScenario(const PlayerOptions& options) {
    PlayerWindow window;
    if (!window.Open(options.width, options.height, options.fullscreen)) return 2;
    window.followWindowSize = false;
    window.pauseOnFocusLoss = false;
    window.keepLastFrame = !options.screenshot.empty();
    window.screenshotDir = options.dataDir;
    window.SetVsync(false);
    AdOverlay ads;
    ads.grantsRewards = false;
    ads.Install(window);
    FrameStats stats;
    Session* attached = nullptr;
    bool open = true;
    auto last = Clock::now();
    const auto draw = [&](Session& session) {
        const auto begin = Clock::now();
        const double cpuBegin = CpuSeconds();
        if (attached != &session) {
            window.Attach(session);
            attached = &session;
        }
        // Once the window is closed the scenario still runs to its end, unseen.
        if (open) open = window.PumpEvents(session);
        if (open) window.Render(session);
        const auto end = Clock::now();
        stats.Add(Seconds(end - last), Seconds(end - begin));
        stats.AddCpu(CpuSeconds() - cpuBegin);
        if (open) stats.AddCounts(window.sceneCounts().first, window.sceneCounts().second);
        stats.NoteSceneLoads(window.sceneLoads());
        last = end;
    };
    // Every `speed`th frame is drawn, and the last one whether or not its turn came.
    const int speed = std::max(1, options.speed);
    int undrawn = 0;
    ScenarioPlay play(options.scenario, options.scenarioData, options.scenesDir, {}, 60, [&](Session& session) {
        if (++undrawn < speed) return;
        undrawn = 0;
        draw(session);
    });
    while (play.Step()) {}
    if (undrawn > 0 && play.session()) draw(*play.session());
    // A scenario that ends just after a scene load would leave the loading look as its picture:
    // the new scene's ground is made first, with the game standing still.
    if (!options.screenshot.empty() && open && play.session()) window.RenderUntilShown(*play.session(), 120);
    const int result = play.result();
    if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) return std::max(result, 2);
    stats.SetFirstFrame(window.firstFrameMilliseconds());
    if (options.stats) std::cout << stats.Report();
    return result;
}

}  // namespace

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool any = SDL_GetNumVideoDisplays() > 0;
    // With a display the window opens on it next: the video stays started rather than being
    // started twice (it connects to the display and loads its drivers each time).
    if (!any) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

SessionOptions FreePlaySession(const PlayerOptions& options) {
    SessionOptions session{options.dataDir, options.scenesDir, {}, false};
    session.systemClock = true;
    return session;
}

int RunPlayer(const PlayerOptions& options) {
    if (!options.scenario.empty()) return PlayScenario(options);

    Session session(FreePlaySession(options));
    // Free play opens the window where it was last time, unless the command line says where.
    const std::filesystem::path settingsFile = WindowSettings::FileIn(session.options().dataDir);
    WindowSettings placement;
    placement.width = options.width, placement.height = options.height, placement.fullscreen = options.fullscreen;
    if (!options.placementGiven) {
        if (auto saved = WindowSettings::Load(settingsFile); !saved)
            std::cerr << Printable(saved.error().ToString()) << "; the window opens with its defaults\n";
        else if (*saved)
            placement = **saved;
    }
    PlayerWindow window;
    if (!window.Open(placement.width, placement.height, placement.fullscreen,
                     placement.hasPosition ? std::optional<glm::ivec2>({placement.x, placement.y}) : std::nullopt))
        return 2;
    // The store opens once the window shows its first frame.
    if (!session.Open()) return 2;
    // The settings panel's values, kept beside the window's.
    SettingsKeeper settings(PlayerSettings::FileIn(session.options().dataDir));
    settings.Load();
    session.platform().screenSize = glm::vec2(window.drawableSize());
    // Only free play hands links to the desktop: a scenario, here as in the runner, records them.
    session.platform().urlOpener = OpenUrlOnDesktop;
    window.Attach(session);
    AdOverlay ads;
    ads.Install(window);
    session.Start();
    if (!session.launchError.empty()) {
        // A first scene that cannot be built leaves nothing to show: say why instead of a black window.
        std::cerr << session.launchError << "\n";
        return 2;
    }

    FrameStats stats;
    const double minFrame = options.maxFps > 0 ? 1.0 / options.maxFps : 0.0;
    auto last = Clock::now();
    while (true) {
        const auto begin = Clock::now();
        const double cpuBegin = CpuSeconds();
        // Real time drives the game, capped so a stall (a drag of the window, a breakpoint)
        // does not make the game jump ahead.
        const double dt = std::min(Seconds(begin - last), 0.1);
        last = begin;
        if (!window.PumpEvents(session)) break;
        if (session.platform().quitRequested) break;
        if (window.paused()) {
            // In the background the game stands still and the window only waits for events.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        if (session.running()) settings.Poll(session.engine(), Seconds(begin.time_since_epoch()));
        session.Step(dt);
        window.Render(session);
        const auto done = Clock::now();
        const double cpu = CpuSeconds() - cpuBegin;
        if (minFrame > 0) {
            const auto due =
                begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minFrame));
            if (done < due) std::this_thread::sleep_until(due);
        }
        stats.Add(Seconds(Clock::now() - begin), Seconds(done - begin));
        stats.AddCpu(cpu);
        stats.AddCounts(window.sceneCounts().first, window.sceneCounts().second);
        stats.NoteSceneLoads(window.sceneLoads());
    }
    if (session.running()) settings.Flush(session.engine());
    window.Detach(session);
    if (auto saved = window.Placement().Save(settingsFile); !saved)
        std::cerr << "cannot save the window settings: " << Printable(saved.error().ToString()) << "\n";
    stats.SetFirstFrame(window.firstFrameMilliseconds());
    if (options.stats) std::cout << stats.Report();
    return 0;
}

}  // namespace quill
