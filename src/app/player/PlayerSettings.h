#pragma once
// What the player sets in the settings panel (the two volumes, the light picture, the camera's
// sensitivity, the 3D view's resolution), kept in settings.json of the data folder beside window.json: on the device, not
// in the game's preferences, so a reset of progress keeps them. In the browser the data folder
// lies in the page's storage, which saves every write.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/core/Expected.h"

namespace quill {

class Engine;

struct PlayerSettings {
    double musicVolume = 1, effectsVolume = 1;
    bool lightGraphics = false;
    double cameraSensitivity = 1;
    double viewScale = 1;

    bool operator==(const PlayerSettings&) const = default;

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "settings.json"; }
    // The settings kept in `file`; none when there is no file, and an error saying why when it
    // cannot be used. A value out of its range is brought into it; a 3D view's resolution that is
    // not one of the panel's leaves the full one.
    static Expected<std::optional<PlayerSettings>> Load(const std::filesystem::path& file);
    // Replaces the file whole, as the window settings do.
    Expected<void> Save(const std::filesystem::path& file) const;

    static PlayerSettings Of(const Engine& engine);
    void ApplyTo(Engine& engine) const;
};

// Keeps the settings file in step with the running engine: puts the saved settings into each
// engine it is first shown (an app relaunched after a reset gets a new one) and writes the file
// when they change, at most twice a second while a slider is being dragged, and on Flush.
class SettingsKeeper {
public:
    explicit SettingsKeeper(std::filesystem::path file);
    // Reads the file; a file that cannot be used leaves the defaults, and says why on the log.
    void Load();
    void Poll(Engine& engine, double seconds);
    void Flush(Engine& engine);
    const PlayerSettings& saved() const { return saved_; }

private:
    void Write(const PlayerSettings& now);
    std::filesystem::path file_;
    PlayerSettings saved_;
    const Engine* applied_ = nullptr;
    std::uint64_t appliedFrame_ = 0;
    double lastWrite_ = -1e9;
};

}  // namespace quill
