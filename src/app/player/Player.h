#pragma once
// `quillenmoor play`: the game in a window. Built only when SDL2 and OpenGL are found
// (QUILL_HAS_PLAYER); without a display the command line plays the demo instead.
#include <filesystem>

#include "app/Session.h"
#include "app/player/PlayerWindow.h"

namespace quill {

struct PlayerOptions {
    std::filesystem::path dataDir, scenesDir;
    int width = 1280, height = 720;
    bool fullscreen = false;
    // --window or --fullscreen given: the remembered window settings are not used.
    bool placementGiven = false;
    std::filesystem::path scenario, screenshot;
    // The store a scenario plays on: --data when given, else (empty) a fresh temporary one.
    // F12 screenshots of a scenario go to dataDir either way, never into that temporary folder.
    std::filesystem::path scenarioData;
    bool stats = false;
    // A scenario's game frames for each frame drawn: 1 draws every frame; more plays it faster.
    int speed = 1;
    int maxFps = 60;  // frame-rate cap on top of vsync; 0 for none
};

// The session of free play: the store of --data and the machine's local clock (a scenario, like
// `run` and `demo`, keeps the simulated one).
SessionOptions FreePlaySession(const PlayerOptions& options);

// Whether a window can be opened: a display is named (DISPLAY or WAYLAND_DISPLAY) and SDL's
// video starts on it.
bool DisplayAvailable();

// Opens the window and plays until it is closed or the game quits; with a scenario, plays
// that in the window (expectations checked as `run` does, on the --data store or a fresh
// temporary one) and,
// with a screenshot file, saves its last frame there. Returns the exit code.
int RunPlayer(const PlayerOptions& options);

}  // namespace quill
