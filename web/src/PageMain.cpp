// The page's entry point. The page script (pre.js) mounts the browser's storage at /data, reads
// it in, fetches a scenario when the address names one, and then calls quill_page_start. Free
// play and a scenario both run from the browser's animation frames; a scenario prints its lines
// as it goes and ends with `quillenmoor: exit N`, the exit code `run` gives.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/Runner.h"
#include "app/Session.h"
#include "app/player/AdOverlay.h"
#include "app/player/PlayerSettings.h"
#include "app/player/PlayerWindow.h"
#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Ui.h"

namespace quill {
namespace {

// clang-format off
EM_JS(void, PageOpenUrl, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(void, PageCanvasSize, (int* cssWidth, int* cssHeight, double* ratio), {
    const canvas = Module.canvas;
    HEAP32[cssWidth >> 2] = Math.max(1, canvas.clientWidth | 0);
    HEAP32[cssHeight >> 2] = Math.max(1, canvas.clientHeight | 0);
    HEAPF64[ratio >> 3] = window.devicePixelRatio || 1;
});
EM_JS(int, PageHidden, (), { return (Module.quillPaused || Module.quillPortrait) ? 1 : 0; });
EM_JS(void, PageStarted, (), { Module.quillStarted(); });
EM_JS(void, PageSyncNow, (), { Module.quillSyncNow(); });
// clang-format on

// Only web addresses leave the page, in a tab of their own.
bool IsWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

// The largest drawing scale the frame rate allows: it starts at two and steps down while the
// game runs under 30 frames a second (and back up when there is room), never below one.
double gMostScale = 2.0;

// The drawing buffer: the canvas's CSS size times the device's pixel ratio, held to at most
// gMostScale and to about 2.4 million pixels, so a phone with a weak GPU is not asked for 4K.
glm::ivec2 DrawingSize() {
    int w = 1, h = 1;
    double ratio = 1;
    PageCanvasSize(&w, &h, &ratio);
    double scale = std::clamp(ratio, 1.0, gMostScale);
    constexpr double kMostPixels = 2.4e6;
    if (w * h * scale * scale > kMostPixels) scale = std::max(1.0, std::sqrt(kMostPixels / (double(w) * h)));
    return {std::max(1, int(w * scale)), std::max(1, int(h * scale))};
}

void FitCanvas() {
    const glm::ivec2 want = DrawingSize();
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    if (w != want.x || h != want.y) emscripten_set_canvas_element_size("#canvas", want.x, want.y);
}

struct Page {
    explicit Page(SessionOptions options) : session(std::move(options)) {}
    Session session;
    PlayerWindow window;
    AdOverlay ads;
    // The settings panel's values, in the page's storage beside the saves.
    SettingsKeeper settings{PlayerSettings::FileIn("/data/quillenmoor")};
    double last = 0;
    glm::vec4 insets{0};  // the safe area's insets in CSS pixels
    // Frames drawn since `since`, for the drawing scale.
    int frames = 0;
    double since = 0;
};

// Every two seconds of play: under 30 frames a second the drawing scale goes down a step, over
// 55 it goes back up a step towards the device's own.
void AdaptScale(Page& page, double now) {
    ++page.frames;
    if (now - page.since < 2.0) return;
    const double rate = page.frames / (now - page.since);
    if (rate < 30 && gMostScale > 1.0) gMostScale = std::max(1.0, gMostScale - 0.25);
    if (rate > 55 && gMostScale < 2.0) gMostScale = std::min(2.0, gMostScale + 0.25);
    page.frames = 0;
    page.since = now;
}
Page* gPage = nullptr;

void Frame() {
    Page& page = *gPage;
    const double now = emscripten_get_now() / 1000.0;
    // Real time drives the game, capped so a stall (a tab in the background) does not jump ahead.
    const double dt = std::min(now - page.last, 0.1);
    page.last = now;
    FitCanvas();
    page.window.PumpEvents(page.session);
    int cssWidth = 1, cssHeight = 1;
    double ratio = 1;
    PageCanvasSize(&cssWidth, &cssHeight, &ratio);
    page.session.platform().safeAreaInsets = page.insets * (float(page.window.drawableSize().x) / float(cssWidth));
    // Before a hidden page stops here, so a change just made is still written.
    if (page.session.running()) page.settings.Poll(page.session.engine(), now);
    if (PageHidden()) {
        page.frames = 0;
        page.since = now;
        return;
    }
    page.session.Step(dt);
    page.window.Render(page.session);
    AdaptScale(page, now);
    if (page.session.platform().quitRequested) {
        // A page cannot close itself; the game starts again from its first scene.
        page.session.Restart();
    }
}

void StartFreePlay(bool persistent) {
    gPage = new Page({"/data/quillenmoor", "/scenes", {}, false});
    Session& session = gPage->session;
    if (!session.Open()) {
        std::cerr << "quillenmoor: cannot open the game's data\n";
        return;
    }
    session.platform().clock = DeviceClock::System();
    gPage->settings.Load();
    session.platform().urlOpener = [](const std::string& url) {
        if (!IsWebAddress(url)) return false;
        PageOpenUrl(url.c_str());
        return true;
    };
    FitCanvas();
    const glm::ivec2 size = DrawingSize();
    if (!gPage->window.Open(size.x, size.y, false)) return;
    FitCanvas();
    session.platform().screenSize = glm::vec2(gPage->window.drawableSize());
    gPage->window.Attach(session);
    gPage->ads.Install(gPage->window);
    session.Start();
    if (!persistent) gPage->window.ShowToast("This browser keeps no saves here: progress holds for this visit only", 6);
    gPage->last = gPage->since = emscripten_get_now() / 1000.0;
    PageStarted();
    emscripten_set_main_loop(Frame, 0, false);
}

// A kept store's name: letters, digits, '-' and '_', so it always names a folder under /data.
bool IsStoreName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// A scenario played in the page as `play --scenario` plays it in the window: `speed` game frames
// (one unless the address says more) for each animation frame, which draws the last of them.
struct ScenarioPage {
    PlayerWindow window;
    AdOverlay ads;
    bool shown = false;
    bool kept = false;  // on a kept store, written back to the browser's storage at the end
    int speed = 1;
    long frames = 0;  // game frames played so far
    Session* attached = nullptr;
    std::unique_ptr<ScenarioPlay> play;
};
ScenarioPage* gScenario = nullptr;

void EndScenario(int result) {
    emscripten_cancel_main_loop();
    if (gScenario) {
        // The store closes before it is written back; the canvas keeps the last picture.
        gScenario->play.reset();
        if (gScenario->kept) PageSyncNow();
    }
    std::cout << "quillenmoor: exit " << result << std::endl;
}

void ScenarioFrame() {
    ScenarioPage& page = *gScenario;
    int result = 2;
    try {
        const long before = page.frames;
        bool going = true;
        for (int i = 0; i < page.speed && going; ++i) going = page.play->Step();
        Session* session = page.play->session();
        if (page.shown && session && page.frames != before) {
            if (page.attached != session) {
                page.window.Attach(*session);
                page.attached = session;
            }
            page.window.PumpEvents(*session);
            page.window.Render(*session);
        }
        if (going) return;
        result = page.play->result();
    } catch (const std::exception& e) {
        std::cerr << "quillenmoor: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "quillenmoor: an unexpected fault\n";
    }
    EndScenario(result);
}

// `speed` from the address: a whole number of game frames a drawn frame, 1 to 1000.
std::optional<int> ReadSpeed(const std::string& text) {
    if (text.empty()) return 1;
    if (text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int speed = std::stoi(text);
    if (speed < 1 || speed > 1000) return std::nullopt;
    return speed;
}

// Starts the scenario; false (after printing why) when it cannot be played at all.
bool StartScenario(const std::string& scenario, const std::string& data, const std::string& speedText) {
    if (!data.empty() && !IsStoreName(data)) {
        std::cerr << "data: a store name is letters, digits, '-' and '_'\n";
        return false;
    }
    const std::optional<int> speed = ReadSpeed(speedText);
    if (!speed) {
        std::cerr << "speed: a whole number of game frames a drawn frame, from 1 to 1000\n";
        return false;
    }
    const std::filesystem::path dataDir =
        data.empty() ? std::filesystem::path() : std::filesystem::path("/data/scenarios") / data;
    gScenario = new ScenarioPage;
    ScenarioPage& page = *gScenario;
    page.kept = !data.empty();
    page.speed = *speed;
    FitCanvas();
    const glm::ivec2 size = DrawingSize();
    page.shown = page.window.Open(size.x, size.y, false);
    page.window.followWindowSize = false;
    page.window.pauseOnFocusLoss = false;
    page.ads.grantsRewards = false;
    if (page.shown) page.ads.Install(page.window);
    page.play = std::make_unique<ScenarioPlay>(scenario, dataDir, "/scenes", std::filesystem::path(), 60,
                                               [&page](Session&) { ++page.frames; });
    // The loading cover goes, so the scenario is seen as it plays.
    PageStarted();
    emscripten_set_main_loop(ScenarioFrame, 0, false);
    return true;
}

// What the page's own tests ask of the running game, to touch it where a player would.

GameObject* ObjectAt(Engine& engine, std::string_view path) {
    GameObject* at = nullptr;
    std::size_t from = 1;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string_view name = path.substr(from, to - from);
        at = at ? at->FindChild(name) : engine.FindRoot(name);
        if (!at) return nullptr;
        from = to + 1;
    }
    return at && at->activeInHierarchy() ? at : nullptr;
}

// The element a query names: "/Root/Child/..." by the names on its path, or "@Type.Method" and
// "@Type.Method(ARG)" for the reachable button that click calls (as scenarios write them).
RectTransform* Locate(Engine& engine, std::string_view query) {
    if (query.rfind("@", 0) == 0) {
        const std::string_view call = query.substr(1);
        for (const auto& d : engine.ui().DrawList()) {
            auto* b = d.graphic->GetComponent<Button>();
            if (!b || !b->IsReachable()) continue;
            for (const auto& binding : b->onClick) {
                const std::string arg = binding.ArgText();
                if (call == binding.call || (!arg.empty() && call == binding.call + "(" + arg + ")"))
                    return b->GetComponent<RectTransform>();
            }
        }
        return nullptr;
    }
    GameObject* at = ObjectAt(engine, query);
    return at ? at->GetComponent<RectTransform>() : nullptr;
}

std::string gAnswer;

}  // namespace

// No game in the page: no free play, and no scenario playing (one that has ended has let go of
// its session).
bool PageIdle() { return !gPage && (!gScenario || !gScenario->play); }
}  // namespace quill

extern "C" {

// Where the element is on the page, "X Y" in CSS pixels from the top-left; "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* quill_page_locate(const char* query) {
    using namespace quill;
    gAnswer.clear();
    if (!gPage || !gPage->session.running() || !query) return gAnswer.c_str();
    // Under the loading look nothing is there to tap yet (the window drops taps meanwhile).
    if (gPage->window.showingLoadingLook()) return gAnswer.c_str();
    Engine& engine = gPage->session.engine();
    const glm::vec2 screen = engine.ui().screenSize;
    glm::vec2 centre;
    if (std::string_view(query) == "ad-close") {
        centre = AdOverlay::CloseButton(screen).center();  // the full-screen ad's close control
    } else {
        RectTransform* rect = Locate(engine, query);
        if (!rect) return gAnswer.c_str();
        centre = rect->ScreenRect(screen).center();
    }
    int cssWidth = 1, cssHeight = 1;
    double ratio = 1;
    PageCanvasSize(&cssWidth, &cssHeight, &ratio);
    gAnswer = std::to_string(centre.x * cssWidth / screen.x) + " " +
              std::to_string((screen.y - centre.y) * cssHeight / screen.y);
    return gAnswer.c_str();
}

// The stored preference KEY as text ("" when it is absent), and the scene that is playing.
EMSCRIPTEN_KEEPALIVE const char* quill_page_pref(const char* key) {
    using namespace quill;
    gAnswer.clear();
    if (!gPage || !key) return gAnswer.c_str();
    for (const auto& entry : gPage->session.store().List()) {
        if (entry.key != key) continue;
        std::visit(
            [](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    gAnswer = v;
                else
                    gAnswer = std::to_string(v);
            },
            entry.value);
    }
    return gAnswer.c_str();
}

// Where the object at PATH is in the world, "X Y Z"; "" when it is not there.
EMSCRIPTEN_KEEPALIVE const char* quill_page_position(const char* path) {
    using namespace quill;
    gAnswer.clear();
    if (!gPage || !gPage->session.running() || !path) return gAnswer.c_str();
    if (GameObject* o = ObjectAt(gPage->session.engine(), path)) {
        const glm::vec3 p = o->transform().position();
        gAnswer = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
    }
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quill_page_scene() {
    using namespace quill;
    gAnswer = gPage && gPage->session.running() ? gPage->session.engine().activeSceneName() : "";
    return gAnswer.c_str();
}

}  // extern "C"

extern "C" {

// Called by the page script once the storage is read in; `persistent` is 0 where the browser
// refused it. A scenario is the path of its fetched file; empty for free play.
EMSCRIPTEN_KEEPALIVE void quill_page_start(int persistent, const char* scenario, const char* data, const char* speed) {
    const std::string scenarioPath = scenario ? scenario : "";
    if (scenarioPath.empty()) {
        quill::StartFreePlay(persistent != 0);
        return;
    }
    bool started = false;
    try {
        started = quill::StartScenario(scenarioPath, data ? data : "", speed ? speed : "");
    } catch (const std::exception& e) {
        std::cerr << "quillenmoor: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "quillenmoor: an unexpected fault\n";
    }
    if (!started) std::cout << "quillenmoor: exit 2" << std::endl;
}

// The page script's messages to the player (storage refused, say).
EMSCRIPTEN_KEEPALIVE void quill_page_toast(const char* text) {
    if (quill::gPage && text) quill::gPage->window.ShowToast(text, 5);
}

// The browser's safe-area insets in CSS pixels, left, top, right, bottom.
EMSCRIPTEN_KEEPALIVE void quill_page_set_insets(double left, double top, double right, double bottom) {
    if (quill::gPage) quill::gPage->insets = glm::vec4(left, top, right, bottom);
}

}  // extern "C"

int main() {
    // The page script goes on once the storage is read in (quill_page_start).
    EM_ASM({ Module.quillBoot(); });
    return 0;
}
