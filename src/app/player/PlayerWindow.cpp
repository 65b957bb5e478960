/*
 * Opens the SDL window and its OpenGL context, turns SDL's events into pointer, joystick and
 * button input for a Session's engine, and draws that engine's frames. Open must succeed first;
 * after that PumpEvents feeds input in and Render draws the 3D scene, the canvases, the overlay
 * and the toasts, then swaps. The two halves share loadingLook_: Render sets it from the scene
 * renderer, and the input methods drop presses while it is set. An F12 press only leaves a path in
 * pendingShot_, and the next Render of a running session reads the frame and writes it. Sounds
 * arrive through hooks on AudioSource and toasts through the session's trace hook, both of which
 * call back into this object.
 */
#include "app/player/PlayerWindow.h"

#include <algorithm>
#include <ctime>
#include <iostream>

#include <SDL.h>

#include "app/Session.h"
#include "app/player/AudioMixer.h"
#include "app/player/FontCache.h"
#include "app/player/Gl.h"
#include "app/player/KeyBindings.h"
#include "app/player/SceneRenderer.h"
#include "app/player/StartTime.h"
#include "app/player/TextureLibrary.h"
#include "app/player/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/PrintableText.h"
#include "platform/media/AudioSource.h"
#include "platform/services/Platform.h"
#include "platform/ui/Ui.h"

namespace quill {
namespace {

// The direction keys by where they sit on the keyboard, so WASD steers on any layout.
bool IsMoveKey(SDL_Scancode k) {
    // Scancodes name a key's place and keycodes its letter, so these keys are matched on the
    // scancode while RideKey below goes by the keycode. PumpEvents tests this first, and a
    // direction key never reaches KeyDown.
    switch (k) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT: return true;
        default: return false;
    }
}

// The control a key stands for: Shift gallops, Space jumps, F flies, R and C (or Page Up and
// Page Down) climb and descend, E mounts, X strikes (the care levels' fights), Enter goes on
// from the panel on top.
std::string_view RideKey(SDL_Keycode k) {
    // An empty answer means the key stands for no control, and PressRide ignores it. KeyDown has
    // its own list of cases, so a key added here must be added there too before it does anything.
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "confirm";
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return "gallop";
        case SDLK_SPACE: return "jump";
        case SDLK_f: return "fly";
        case SDLK_r:
        case SDLK_PAGEUP: return "up";
        case SDLK_c:
        case SDLK_PAGEDOWN: return "down";
        case SDLK_e: return "mount";
        case SDLK_x: return "strike";
        default: return {};
    }
}

// The gamepad's face and shoulder buttons: A jumps, X gallops, Y flies, B mounts, the right
// shoulder climbs and the left descends.
std::string_view RidePadButton(Uint8 b) {
    // "strike" has no button here because PumpEvents takes it from the right trigger, which SDL
    // reports as an axis.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "jump";
        case SDL_CONTROLLER_BUTTON_X: return "gallop";
        case SDL_CONTROLLER_BUTTON_Y: return "fly";
        case SDL_CONTROLLER_BUTTON_B: return "mount";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "up";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "down";
        default: return {};
    }
}

// Clicks the bound button directly instead of sending a pointer press, so pressed_ and the
// overlay's pointer hook are not involved. With no session running, an empty control or no button
// bound to it, nothing happens.
void PressRide(Session& session, std::string_view control) {
    if (!session.running() || control.empty()) return;
    if (Button* b = BoundButton(session.engine(), control)) b->Click();
}

// The object that takes a press on `hit`: the first one with a selectable, up to its canvas.
ObjectRef PressTarget(Graphic* hit) {
    // The Selectable test comes before the Canvas test on each object, so a canvas that is itself
    // selectable still counts. A null hit skips the loop and gives a null reference.
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
        for (auto& c : o->components())
            if (dynamic_cast<Selectable*>(c.get())) return ObjectRef(o);
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace

PlayerWindow::PlayerWindow() = default;

PlayerWindow::~PlayerWindow() {
    // Both hooks are static and hold lambdas that captured this window, so they are cleared before
    // anything they use is destroyed.
    AudioSource::output = nullptr;
    AudioSource::stopOutput = nullptr;
    audio_.reset();
    // The two renderers were built with references to the texture library and the font cache, so
    // they go first. All four are released while the GL context still exists, since GL objects can
    // only be deleted with their context current.
    ui_.reset();
    scene_.reset();
    fonts_.reset();
    textures_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // The controller is closed before its subsystem is shut down, as the handle belongs to that
    // subsystem.
    if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tries three places in order: the source tree's folder when the build defines one, then the
// installed share folder beside the executable's own, then "assets" under the working directory.
// The last is returned without a check, so a missing folder shows up only when something is loaded
// from it. The error_code overloads make a failed lookup count as "not there" instead of throwing.
std::filesystem::path PlayerWindow::AssetsDir() {
    std::error_code ec;
#ifdef QUILL_SOURCE_ASSETS
    if (std::filesystem::is_directory(QUILL_SOURCE_ASSETS, ec)) return QUILL_SOURCE_ASSETS;
#endif
    // SDL allocates this string and the caller must free it; the path has copied it by then. It is
    // null where the platform cannot tell the folder.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "quillenmoor" / "assets";
        SDL_free(base);
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return "assets";
}

// The name goes down to the second, so two shots within one second get the same name here;
// Render's WriteNew deals with a name already taken.
std::filesystem::path PlayerWindow::ScreenshotPath(const std::filesystem::path& dataDir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    return dataDir / name;
}

// The order matters throughout: GL attributes before the window, the context before the GL
// functions are loaded, those before any drawing, and a first frame before the slow loading. A
// false return leaves what was made so far in the members, and the destructor releases it.
bool PlayerWindow::Open(int width, int height, bool fullscreen, std::optional<glm::ivec2> position) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0; the page sizes the canvas itself, and the browser paces frames.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    // Attributes take effect when the window and context are created, so setting them later would
    // change nothing.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    glm::ivec2 at(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (position) {
        // Only where a display still is: a monitor unplugged since would hide the window.
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b;
            // The top left corner must lie on a display with at least 40 units to spare on the
            // right and bottom, so some of the window can be seen and grabbed. On a 1920 x 1080
            // display at (0, 0), x = 1879 is accepted and x = 1880 is not. Displays left of or
            // above the main one have negative bounds, so negative positions can be valid.
            if (SDL_GetDisplayBounds(i, &b) == 0 && position->x >= b.x && position->y >= b.y &&
                position->x < b.x + b.w - 40 && position->y < b.y + b.h - 40)
                at = *position;
        }
    }
    window_ = SDL_CreateWindow("Quillenmoor", at.x, at.y, width, height, flags);
    if (!window_) {
        std::cerr << "cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::cerr << "no OpenGL 3.3 core context: " << SDL_GetError() << "\n";
        return false;
    }
    // The GL entry points can only be looked up once a context is current, and SDL makes a new
    // context current as it creates it.
    if (const Expected<void> loaded = gl::Load(); !loaded) {
        std::cerr << loaded.error().ToString() << "\n";
        return false;
    }
    // The asked size is noted first because NoteWindowed skips a fullscreen window: a game opened
    // fullscreen still has a windowed size to report in Placement.
    windowed_.width = width;
    windowed_.height = height;
    NoteWindowed();
    SetVsync(true);
    // The first frame, before the heavy work (the renderers' programs, the fonts, the sounds, the
    // first scene): the loading panel's look with its bar empty.
    DrawLoadingLook(0);
    Swap();
    // A gamepad is optional: without the subsystem the keyboard and mouse still play. Its devices
    // are looked for after the first frame.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    const auto assets = AssetsDir();
    textures_ = std::make_unique<TextureLibrary>(assets);
    fonts_ = std::make_unique<FontCache>();
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*textures_, *fonts_);
    // Both renderers must be ready before WarmUp draws with their programs.
    if (!scene_->ready() || !ui_->ready()) return false;
    // Every program drawn once in each state it is used in, then the loading look again, now with
    // its title: the driver's first-draw work is done under the loading look, not in the first
    // frames of the menu or a level.
    scene_->WarmUp();
    ui_->WarmUp(drawableSize());
    DrawLoadingLook(0);
    Swap();
    audio_ = std::make_unique<AudioMixer>(assets);
    audio_->Open();
    // Loops of an earlier launch are cleared before the new clip plays. If that waited for the
    // next Render, a loop the new engine had just started would be stopped together with the old
    // ones.
    AudioSource::output = [this](const std::string& clip, float volume, bool loop, std::uint64_t owner) {
        ForgetLoopsOfAnEarlierLaunch();
        if (audio_) audio_->Play(clip, volume, loop, owner);
    };
    AudioSource::stopOutput = [this](const std::string& clip, std::uint64_t owner) {
        if (audio_) audio_->StopLoop(clip, owner);
    };
    return true;
}

// A frame count lower than the one last noted means a new engine: after 5000, a count of 3 stops
// every loop, while 5001 only updates the note. Without an engine the old count stays, so the next
// launch can still be told apart.
void PlayerWindow::ForgetLoopsOfAnEarlierLaunch() {
    const Engine* engine = Engine::TryGet();
    if (!engine) return;
    if (engine->frameCount() < audioFrames_ && audio_) audio_->StopLoops();
    audioFrames_ = engine->frameCount();
}

// Fullscreen, maximized and minimized sizes are skipped so windowed_ keeps the last ordinary
// placement, the one worth restoring. PumpEvents calls this on each move and size change.
void PlayerWindow::NoteWindowed() {
    if (!window_ ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    windowed_.hasPosition = true;
}

WindowSettings PlayerWindow::Placement() const {
    WindowSettings s = windowed_;
    s.fullscreen = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
    return s;
}

// An interval of -1 asks for adaptive vsync, and SDL returns nonzero where the driver lacks it;
// then plain vsync, interval 1, is used. Turning it off sets 0.
void PlayerWindow::SetVsync(bool on) {
#ifdef __EMSCRIPTEN__
    (void)on;
    return;  // the page's frames come from the browser's animation frames
#endif
    // Adaptive vsync first, so a late frame tears instead of waiting a whole refresh.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void PlayerWindow::ToggleFullscreen() {
    if (!window_) return;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Wraps the session's own trace hook and calls it first, so whoever listened before still sees
// each entry. There is only one slot for the earlier hook: call Detach before attaching again, or
// the wrapper would end up calling itself.
void PlayerWindow::Attach(Session& session) {
    previousTrace_ = session.onTrace;
    session.onTrace = [this](std::string_view kind, const nlohmann::json& entry) {
        if (previousTrace_) previousTrace_(kind, entry);
        if (kind == "scene") ++sceneLoads_;
        // A toast's words are taken from "text" if that is a string, else from "message"; an entry
        // with neither shows nothing.
        if (kind != "toast") return;
        for (const char* field : {"text", "message"})
            if (entry.contains(field) && entry[field].is_string()) return ShowToast(entry[field].get<std::string>());
    };
}

void PlayerWindow::Detach(Session& session) {
    session.onTrace = previousTrace_;
    previousTrace_ = nullptr;
}

void PlayerWindow::ShowToast(std::string text, double seconds) {
    // The end time is stored in seconds on SDL's clock, the one DrawToasts compares with. At most
    // three toasts are kept, so a fourth pushes out the oldest even if its time is not up.
    toasts_.push_back({std::move(text), SDL_GetTicks64() / 1000.0 + seconds});
    while (toasts_.size() > 3) toasts_.pop_front();
}

std::pair<int, long> PlayerWindow::sceneCounts() const {
    if (!scene_) return {0, 0};
    return {scene_->counts().drawCalls, scene_->counts().triangles};
}

int PlayerWindow::uiDrawCalls() const { return ui_ ? ui_->drawCalls() : 0; }

// Never less than 1 x 1, even before the window exists, so callers may divide by it or size an
// image from it. On a high-DPI display it can be larger than the window size that mouse events
// use.
glm::ivec2 PlayerWindow::drawableSize() const {
    glm::ivec2 d{1, 1};
    if (window_) SDL_GL_GetDrawableSize(window_, &d.x, &d.y);
    return glm::max(d, glm::ivec2(1));
}

glm::vec2 PlayerWindow::ToScreen(int windowX, int windowY, glm::vec2 screen) const {
    glm::ivec2 w{1, 1};
    if (window_) SDL_GetWindowSize(window_, &w.x, &w.y);
    w = glm::max(w, glm::ivec2(1));
    // The half added aims at the middle of the window pixel, and y is flipped. In a 640 x 360
    // window with a 1280 x 720 screen, pixel (0, 0) becomes (1, 719).
    return {(windowX + 0.5f) * screen.x / float(w.x), screen.y - (windowY + 0.5f) * screen.y / float(w.y)};
}

void PlayerWindow::SetPaused(Session& session, bool paused) {
    // Minimizing can bring both a focus-lost and a minimized event; comparing with paused_ lets
    // the engine hear of the pause once.
    if (paused == paused_ || !pauseOnFocusLoss) return;
    paused_ = paused;
    if (session.running()) session.engine().SendApplicationPause(paused);
}

// Every mouse and finger event passes through here in a fixed order: the loading look may drop it,
// then the overlay may take it, and only then does the game's UI get it.
void PlayerWindow::Pointer(Session& session, PointerPhase phase, int windowX, int windowY, int pointer) {
    if (!session.running()) return;
    Engine& engine = session.engine();
    const glm::vec2 at = ToScreen(windowX, windowY, engine.ui().screenSize);
    if (phase == PointerPhase::Down) {
        if (loadingLook_) {
            droppedPointers_.insert(pointer);
            return;
        }
        // A new press clears an old mark. The mark can outlive its press, because PumpEvents
        // forwards a mouse release only while pointerDown_ is set, which a dropped press does not
        // do.
        droppedPointers_.erase(pointer);
    } else if (droppedPointers_.contains(pointer)) {
        if (phase == PointerPhase::Up) droppedPointers_.erase(pointer);
        return;
    }
    if (overlayPointer && overlayPointer(phase, at)) return;
    // Only pointer 0, the mouse or the first finger, sets the pressed look. pressed_ is what
    // Render hands to DrawCanvases while the pointer is down; the click itself comes from the UI's
    // own Pointer call below.
    if (pointer == 0 && phase == PointerPhase::Down) {
        pointerDown_ = true;
        pressed_ = PressTarget(engine.ui().HitTest(at));
    } else if (pointer == 0 && phase == PointerPhase::Up) {
        pointerDown_ = false;
        pressed_ = nullptr;
    }
    engine.ui().Pointer(phase, at, pointer);
}

void PlayerWindow::Finger(Session& session, const SDL_TouchFingerEvent& f) {
    glm::ivec2 w{1, 1};
    if (window_) SDL_GetWindowSize(window_, &w.x, &w.y);
    // SDL gives finger positions as fractions of the window, so they are scaled to window pixels
    // for Pointer: 0.5 across a 1280 wide window is 640.
    const int x = int(f.x * float(w.x)), y = int(f.y * float(w.y));
    if (f.type == SDL_FINGERDOWN) {
        // The first finger down is pointer 0, as the mouse is; the others take the lowest free number.
        int pointer = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& held) { return held.second == pointer; }))
            ++pointer;
        // The number stays with the finger until it lifts. With fingers on 0 and 1, lifting the
        // first frees 0, and the next finger down takes 0 while the other keeps 1.
        fingers_[f.fingerId] = pointer;
        Pointer(session, PointerPhase::Down, x, y, pointer);
        return;
    }
    const auto held = fingers_.find(f.fingerId);
    // A move or release of a finger whose press was not seen has no pointer number and is ignored.
    if (held == fingers_.end()) return;
    const int pointer = held->second;
    // The number was copied out above, since erasing ends the entry's life. The release is still
    // sent under the old number.
    if (f.type == SDL_FINGERUP) fingers_.erase(held);
    Pointer(session, f.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Drag, x, y, pointer);
}

// Recomputes the whole axis from the current state, so it can be called after any change of keys
// or pad. The result stays in the platform's joystick until the next call.
void PlayerWindow::UpdateJoystick(Session& session) {
    // The held keys as the key events told them (SDL sends a release for every held key when
    // the window loses the keyboard), so events pushed by a test steer as real keys do.
    auto k = [this](SDL_Scancode c) { return heldKeys_.contains(int(c)); };
    glm::vec2 axis = JoystickAxis(k(SDL_SCANCODE_A) || k(SDL_SCANCODE_LEFT), k(SDL_SCANCODE_D) || k(SDL_SCANCODE_RIGHT),
                                  k(SDL_SCANCODE_S) || k(SDL_SCANCODE_DOWN), k(SDL_SCANCODE_W) || k(SDL_SCANCODE_UP));
    // The gamepad's left stick, past a small dead zone, when no key is held.
    if (axis == glm::vec2(0) && pad_) {
        auto* pad = static_cast<SDL_GameController*>(pad_);
        // SDL's stick y grows downward, so it is negated to make up positive.
        glm::vec2 stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                        -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
        // The zone is measured on the stick's length, not per axis: (0.15, 0.15) is about 0.21
        // long and passes, (0.15, 0) does not. A corner push such as (1, 1) is cut back to length
        // 1, so diagonals are no faster.
        if (glm::length(stick) > 0.2f) axis = glm::length(stick) > 1 ? glm::normalize(stick) : stick;
    }
    session.platform().joystick = axis;
}

void PlayerWindow::KeyDown(Session& session, int key) {
    // Fullscreen and screenshots stay at hand; whatever would press a button waits for the scene.
    if (loadingLook_ && key != SDLK_F11 && key != SDLK_F12) return;
    if (overlayKey && overlayKey(key)) return;
    switch (key) {
        case SDLK_ESCAPE:
            if (session.running())
                if (Button* back = BackButton(session.engine())) back->Click();
            break;
        case SDLK_F11: ToggleFullscreen(); break;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_SPACE:
        case SDLK_f:
        case SDLK_r:
        case SDLK_PAGEUP:
        case SDLK_c:
        case SDLK_PAGEDOWN:
        case SDLK_e:
        case SDLK_x:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // With no Gallop button to press, the key is only remembered; the end of PumpEvents
            // tries again on each call while it is held.
            if (RideKey(key) == "gallop" && session.running() && !BoundButton(session.engine(), "gallop")) {
                heldGallopKey_ = key;
                break;
            }
            PressRide(session, RideKey(key));
            break;
        case SDLK_F12:
            // Only the path is noted here, as the picture can be read only after a frame is drawn.
            // A second press before that Render replaces the first.
            pendingShot_ = ScreenshotPath(screenshotDir.empty() ? session.options().dataDir : screenshotDir);
            break;
        default: break;
    }
}

// Drains the whole queue even after a quit event, then does the work that depends on the final
// state: the held gallop and the screen size.
bool PlayerWindow::PumpEvents(Session& session) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            // Fingers come as their own events (below); SDL's mouse made from the first finger is skipped.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Pointer(session, PointerPhase::Down, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only if its press reached the game, so one whose press was
                // dropped or taken by the overlay is not passed on.
                if (e.button.button == SDL_BUTTON_LEFT && pointerDown_ && e.button.which != SDL_TOUCH_MOUSEID)
                    Pointer(session, PointerPhase::Up, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (pointerDown_ && (e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                    Pointer(session, PointerPhase::Drag, e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: Finger(session, e.tfinger); break;
            case SDL_KEYDOWN:
                if (IsMoveKey(e.key.keysym.scancode)) {
                    // Key repeats land here too, and inserting into a set again changes nothing.
                    heldKeys_.insert(int(e.key.keysym.scancode));
                    UpdateJoystick(session);
                } else if (!e.key.repeat || RideKey(e.key.keysym.sym) == "up" || RideKey(e.key.keysym.sym) == "down")
                    KeyDown(session, e.key.keysym.sym);  // climbing and descending repeat while held
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == heldGallopKey_) heldGallopKey_ = 0;
                if (IsMoveKey(e.key.keysym.scancode)) {
                    heldKeys_.erase(int(e.key.keysym.scancode));
                    UpdateJoystick(session);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The first controller found is used and later ones are left alone while it is
                // open. Here "which" is a device index, as SDL_GameControllerOpen wants; in the
                // removal event below it is an instance id, hence the different comparison.
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                                   static_cast<SDL_GameController*>(pad_)))) {
                    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
                    pad_ = nullptr;
                    // With the pad gone this sets the axis from the keys alone, so a stick pushed
                    // as it was unplugged does not keep steering.
                    UpdateJoystick(session);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    UpdateJoystick(session);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    // The right trigger strikes once each time it is pulled past half way.
                    const bool pulled = e.caxis.value > 16000;
                    if (pulled && !triggerPulled_ && !loadingLook_) PressRide(session, "strike");
                    // Noted even while the loading look drops the strike, so a trigger held
                    // through it must be let go and pulled again. Going from 15000 to 17000
                    // strikes once, and staying above 16000 adds nothing.
                    triggerPulled_ = pulled;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                // Back takes the Escape path, so the overlay's key hook and the loading look treat
                // it just like the key.
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                    KeyDown(session, SDLK_ESCAPE);
                else if (!loadingLook_)
                    PressRide(session, RidePadButton(e.cbutton.button));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    NoteWindowed();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) heldGallopKey_ = 0;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !heldKeys_.empty()) {
                    heldKeys_.clear();
                    UpdateJoystick(session);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    SetPaused(session, true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    SetPaused(session, false);
                break;
            default: break;
        }
    }
    // Runs after the queue is empty, so a key released in the same batch has already cleared the
    // wait.
    if (heldGallopKey_ && session.running() && !loadingLook_)
        if (Button* gallop = BoundButton(session.engine(), "gallop")) {
            // Cleared before the click, so one held key gives one press.
            heldGallopKey_ = 0;
            gallop->Click();
        }
    if (followWindowSize) {
        const glm::vec2 size(drawableSize());
        // Set on the platform even with no session running, and on the UI once an engine is there.
        session.platform().screenSize = size;
        if (session.running()) session.engine().ui().screenSize = size;
    }
    return open;
}

void PlayerWindow::DrawToasts() {
    const double now = SDL_GetTicks64() / 1000.0;
    while (!toasts_.empty() && toasts_.front().until <= now) toasts_.pop_front();
    const glm::vec2 screen = ui_->screen();
    const float size = std::max(14.0f, screen.y * 0.03f);
    float y = screen.y * 0.12f;
    // The newest toast is drawn lowest, at 12% of the height, with older ones stacked above it,
    // since y grows upward here. The text is 3% of the screen's height but at least 14: 32.4 on a
    // 1080 high screen, 14 on a 400 high one.
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        const glm::vec2 text = ui_->MeasureText(it->text, size);
        const glm::vec2 box = text + glm::vec2(size * 1.6f, size * 0.8f);
        const Rect r{{(screen.x - box.x) * 0.5f, y}, box};
        ui_->FillRect(r, {0.1f, 0.1f, 0.1f, 0.85f});
        ui_->DrawText(r, it->text, size, {1, 1, 1, 1}, TextAlign::Center);
        y += box.y + size * 0.4f;
    }
}

void PlayerWindow::DrawLoadingLook(float filled) {
    const glm::ivec2 d = drawableSize();
    // Laid out as the loading panel is on its 1280 x 720 reference.
    const float scale = std::min(float(d.x) / 1280.0f, float(d.y) / 720.0f);
    // Each box is a clear limited by the scissor rectangle, which needs no program or buffer.
    // Sizes are kept from going negative because GL rejects a negative scissor size.
    const auto box = [&](glm::vec2 lo, glm::vec2 size, glm::vec3 color) {
        gl::Scissor(int(std::lround(lo.x)), int(std::lround(lo.y)), std::max(0, int(std::lround(size.x))),
                    std::max(0, int(std::lround(size.y))));
        gl::ClearColor(color.r, color.g, color.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    };
    gl::Viewport(0, 0, d.x, d.y);
    gl::Enable(GL_SCISSOR_TEST);
    box({0, 0}, glm::vec2(d), {0.08f, 0.1f, 0.16f});
    // On a 1280 x 720 drawable the scale is 1: the bar is 768 x 24 with its corner at (256, 132),
    // and the 3 pixel inset leaves a fill of up to 762 x 18.
    const glm::vec2 bar(float(d.x) * 0.6f, 24 * scale);
    const glm::vec2 barLo(float(d.x) * 0.2f, float(d.y) * 0.2f - bar.y * 0.5f);
    box(barLo, bar, {0.25f, 0.28f, 0.35f});
    const float inset = std::min(3 * scale, bar.y * 0.2f);
    const glm::vec2 fill = glm::max(bar - 2 * inset, glm::vec2(0));
    box(barLo + inset, {fill.x * std::clamp(filled, 0.0f, 1.0f), fill.y}, {0.36f, 0.78f, 0.42f});
    // Left on, the scissor would confine the following drawing to the bar's fill.
    gl::Disable(GL_SCISSOR_TEST);
    // The first call from Open comes before the UI renderer exists and ends here, without the
    // title.
    if (!ui_) return;
    ui_->Begin(glm::vec2(d), d);
    const glm::vec2 title(600 * scale, 80 * scale);
    ui_->DrawText({{float(d.x) * 0.5f - title.x * 0.5f, float(d.y) * 0.6f - title.y * 0.5f}, title}, "Loading...",
                  48 * scale, {1, 1, 1, 1}, TextAlign::Center);
    ui_->End();
}

PngImage PlayerWindow::ReadFrame() const {
    const glm::ivec2 d = drawableSize();
    PngImage image(d.x, d.y);
    std::vector<std::uint8_t> rows(image.rgba.size());
    // Rows must come without padding, as the stride below is exactly four bytes a pixel.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, d.x, d.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; image files start at the top.
    const std::size_t stride = std::size_t(d.x) * 4;
    // Copies the rows in reverse: at a height of 720, image row 0 takes GL row 719.
    for (int y = 0; y < d.y; ++y) std::copy_n(&rows[std::size_t(d.y - 1 - y) * stride], stride, image.At(0, y));
    // The frame's alpha is whatever blending left behind; 255 makes the saved picture opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void PlayerWindow::Render(Session& session) {
    if (!window_) return;
    const glm::ivec2 drawable = drawableSize();
    if (!session.running()) {
        // With no session there is no scene to wait for, so input must not stay blocked by an old
        // loading look. A pending screenshot waits for a running session.
        loadingLook_ = false;
        gl::Viewport(0, 0, drawable.x, drawable.y);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        Swap();
        return;
    }
    Engine& engine = session.engine();
    // A scene's loops stop with their sources as it unloads; the volumes apply to what plays.
    ForgetLoopsOfAnEarlierLaunch();
    if (audio_)
        audio_->SetVolumes(float(engine.listenerVolume), float(engine.musicVolume), float(engine.effectsVolume));
    scene_->Draw(engine, drawable, float(engine.viewScale));
    // Asked after Draw, so it tells of the frame just drawn, and the input handled next follows
    // what the player sees.
    loadingLook_ = scene_->preparing();
    if (loadingLook_) {
        // The scene has just changed, in a frame whose loading bar had filled: the bar stays up
        // until the new scene's ground is made (a few frames).
        DrawLoadingLook(1);
    } else {
        ui_->Begin(engine.ui().screenSize, drawable);
        // The pressed object is passed only while the pointer is down; otherwise an empty
        // reference leaves nothing drawn as pressed.
        ui_->DrawCanvases(engine, pointerDown_ ? pressed_ : ObjectRef());
        if (overlay) overlay(*ui_, session);
        DrawToasts();
        ui_->End();
    }
    // Read before the swap, since the back buffer's content is undefined afterwards. Reading it
    // makes the CPU wait for the GPU, so it is done only when a picture is wanted.
    if (keepLastFrame || !pendingShot_.empty()) lastFrame_ = ReadFrame();
    if (!pendingShot_.empty()) {
        // Taking the path out empties pendingShot_, so each request is tried once, even if writing
        // fails.
        const auto file = std::exchange(pendingShot_, {});
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // The data folder may hold a link planted at the name: the shot takes a new file beside it.
        if (auto saved = lastFrame_->WriteNew(file)) {
            std::cout << "screenshot: " << Printable(saved->string()) << "\n";
            ShowToast("Screenshot saved");
        } else {
            std::cerr << "cannot write the screenshot: " << Printable(saved.error().ToString()) << "\n";
        }
    }
    Swap();
}

bool PlayerWindow::RenderUntilShown(Session& session, int maxFrames) {
    // Each Render updates loadingLook_, which ends the loop early. If it is already false, nothing
    // is drawn and the answer is true.
    for (int i = 0; loadingLook_ && i < maxFrames; ++i) Render(session);
    return !loadingLook_;
}

void PlayerWindow::Swap() {
    SDL_GL_SwapWindow(window_);
    // Taken after the swap and only until a nonnegative time is stored, so later frames leave it
    // as it is.
    if (firstFrame_ < 0) firstFrame_ = MillisecondsSinceProcessStart();
}

bool PlayerWindow::SaveScreenshot(const std::filesystem::path& file) {
    // lastFrame_ is filled by Render when keepLastFrame is set or a shot was pending, and it stays
    // after the session ends. Unlike F12, which uses WriteNew, this writes to the given name.
    if (!lastFrame_) {
        std::cerr << file.string() << ": no frame was kept to save\n";
        return false;
    }
    if (auto saved = lastFrame_->Write(file); !saved) {
        std::cerr << "cannot write the screenshot: " << Printable(saved.error().ToString()) << "\n";
        return false;
    }
    return true;
}

}  // namespace quill
