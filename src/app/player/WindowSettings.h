#pragma once
// Where the game window was, remembered across runs in a small file of the data folder
// (window.json beside the preferences store; the game's own preferences never see it).
#include <filesystem>
#include <optional>

#include "platform/core/Expected.h"

namespace quill {

struct WindowSettings {
    int width = 1280, height = 720;
    bool hasPosition = false;
    int x = 0, y = 0;
    bool fullscreen = false;

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "window.json"; }
    // The settings kept in `file`; none when there is no file, and an error saying why when it
    // cannot be used (sizes outside 320 x 240 … 16384 x 16384 are not used).
    static Expected<std::optional<WindowSettings>> Load(const std::filesystem::path& file);
    // Writes a new file under a temporary name and renames it into place, so a crash leaves the
    // old settings or the new ones and a link planted at the name is replaced, not written through.
    Expected<void> Save(const std::filesystem::path& file) const;
};

}  // namespace quill
