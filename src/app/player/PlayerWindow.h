#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context that draws a Session's
// engine (cameras, meshes, then canvases), turns mouse, touch and keys into the game's input,
// plays its sounds and shows its toasts. The free-play loop (RunPlayer) and the scenario
// runner's per-frame hook both drive it through PumpEvents and Render.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/player/PngImage.h"
#include "app/player/WindowSettings.h"
#include "platform/core/Handles.h"
#include "platform/ui/UiSystem.h"

struct SDL_Window;
struct SDL_TouchFingerEvent;

namespace quill {

class AudioMixer;
class FontCache;
class SceneRenderer;
class Session;
class TextureLibrary;
class UiRenderer;

class PlayerWindow {
public:
    PlayerWindow();
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // False (after printing why) when no window or no OpenGL 3.3 context can be made. A
    // position off every display is not used: the window opens centred instead.
    bool Open(int width, int height, bool fullscreen, std::optional<glm::ivec2> position = std::nullopt);
    // The window's size and position when not fullscreen, and whether it is fullscreen now.
    WindowSettings Placement() const;
    // Routes the session's sounds and toasts here; Detach before the window goes if the
    // session lives on.
    void Attach(Session& session);
    void Detach(Session& session);

    // Handles the window's pending events; false once the window was closed.
    bool PumpEvents(Session& session);
    // Draws one frame of the session and shows it.
    void Render(Session& session);
    // Draws the session again, without stepping its game, while the loading look still covers
    // a new scene, at most `maxFrames` times (a renderer that never gets ready still leaves a
    // frame); whether the scene shows now.
    bool RenderUntilShown(Session& session, int maxFrames);
    // Writes the frame the last Render drew; needs keepLastFrame set before that Render.
    bool SaveScreenshot(const std::filesystem::path& file);

    // Free play: the UI is laid out for the window's size, and losing focus pauses the app.
    // A scenario keeps the screen size it sets and its own pause and resume.
    bool followWindowSize = true;
    bool pauseOnFocusLoss = true;
    // Read back every frame, so the last one can be saved after its session has ended.
    bool keepLastFrame = false;
    bool paused() const { return paused_; }
    // The last frame drawn showed the loading look over a scene whose ground is still being
    // made: taps, clicks and button keys are dropped until the scene shows, as the player cannot
    // see what they would press.
    bool showingLoadingLook() const { return loadingLook_; }
    void SetVsync(bool on);
    void ToggleFullscreen();

    void ShowToast(std::string text, double seconds = 2.5);

    // The ad service draws its full-screen ads, banners and MRECs here, after the canvases and
    // before the toasts, in the UI's pixels (origin bottom-left); overlayPointer sees every
    // pointer event first and returns true for the ones its overlay takes (a close control).
    std::function<void(UiRenderer& painter, Session& session)> overlay;
    std::function<bool(PointerPhase phase, glm::vec2 position)> overlayPointer;
    // Sees the game's keys first (Escape) and returns true for the ones its overlay takes.
    std::function<bool(int key)> overlayKey;

    // Window pixels (origin top-left) to the UI's screen position (origin bottom-left).
    glm::vec2 ToScreen(int windowX, int windowY, glm::vec2 screen) const;
    glm::ivec2 drawableSize() const;
    // When the window showed its first frame, in milliseconds after the process started;
    // negative before that, or where the system does not tell the process's start.
    double firstFrameMilliseconds() const { return firstFrame_; }
    // How many scenes the attached sessions have loaded (their `scene` trace entries).
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    // Draw calls and triangles of the last frame's 3D scene.
    std::pair<int, long> sceneCounts() const;
    // The draw calls the UI took in the last frame.
    int uiDrawCalls() const;
    const std::optional<PngImage>& lastFrame() const { return lastFrame_; }
    // The window's sound; null before the window opens.
    AudioMixer* audio() { return audio_.get(); }

    static std::filesystem::path AssetsDir();
    // Where F12 writes: the data folder, a name with the local date and time.
    static std::filesystem::path ScreenshotPath(const std::filesystem::path& dataDir);
    // Where F12 saves instead of the session's data folder (a scenario's store may be temporary).
    std::filesystem::path screenshotDir;

private:
    void Pointer(Session& session, PointerPhase phase, int windowX, int windowY, int pointer = 0);
    // A finger of a touch screen: each held finger is a pointer of its own.
    void Finger(Session& session, const SDL_TouchFingerEvent& finger);
    void KeyDown(Session& session, int key);
    void UpdateJoystick(Session& session);
    void SetPaused(Session& session, bool paused);
    void DrawToasts();
    // The loading panel's look: its colours and its bar, filled this far (0-1), with its title
    // once the fonts are loaded. The first frame shows it before anything heavy starts, and
    // the frames after a scene change while the new scene's ground is still being made, so the
    // bar the player saw fill stays on the screen. Plain clears only: no shader is needed yet.
    void DrawLoadingLook(float filled);
    PngImage ReadFrame() const;

    void NoteWindowed();

    SDL_Window* window_ = nullptr;
    WindowSettings windowed_;
    void* context_ = nullptr;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<AudioMixer> audio_;
    // Frames of the engine the playing loops belong to: an app launched again starts counting
    // anew, and the loops of the one before (whose sources are gone unheard) stop.
    std::uint64_t audioFrames_ = 0;
    void ForgetLoopsOfAnEarlierLaunch();
    ObjectRef pressed_;
    void* pad_ = nullptr;  // the open SDL game controller, if any
    bool gamepads_ = false;
    bool triggerPulled_ = false;
    std::set<int> heldKeys_;  // the direction keys held now, by scancode
    // A gallop key pressed while no Gallop button could take it (the race's countdown puts the
    // controls away): held on, it presses Gallop once the button is back. 0 when none.
    int heldGallopKey_ = 0;
    bool pointerDown_ = false;
    bool loadingLook_ = false;
    // Pointers pressed while the loading look showed: their drags and release are dropped too.
    std::set<int> droppedPointers_;
    std::map<long long, int> fingers_;  // held fingers by SDL's id, to the pointer each one is
    bool paused_ = false;
    std::filesystem::path pendingShot_;
    std::optional<PngImage> lastFrame_;
    struct Toast {
        std::string text;
        double until;
    };
    std::deque<Toast> toasts_;
    std::function<void(std::string_view, const nlohmann::json&)> previousTrace_;
    std::uint64_t sceneLoads_ = 0;
    double firstFrame_ = -1;
    // Shows the frame drawn, noting when the first one was shown.
    void Swap();
};

}  // namespace quill
