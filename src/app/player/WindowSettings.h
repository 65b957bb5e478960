#pragma once
// Where the game window was, remembered across runs in a small file of the data folder
// (window.json beside the preferences store; the game's own preferences never see it).
#include <filesystem>
#include <optional>
#include <string>

namespace quill {

struct WindowSettings {
    int width = 1280, height = 720;
    bool hasPosition = false;
    int x = 0, y = 0;
    bool fullscreen = false;

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "window.json"; }
    // The settings kept in `file`, or none when there is no file or it cannot be used (after a
    // line on `error` saying why); sizes outside 320 x 240 … 16384 x 16384 are not used.
    static std::optional<WindowSettings> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // Writes through a temporary file, so a crash leaves the old settings or the new ones.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace quill
