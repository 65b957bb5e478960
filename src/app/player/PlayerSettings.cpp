/*
 * Carries the player's settings between a JSON file and the running engine. SettingsKeeper holds
 * the last known values: Load takes them from the file, the first Poll of an engine puts them into
 * it, and later Polls compare the engine against them and write the file when something differs.
 * Flush does a last comparison at the end, so it must run while the engine still exists.
 */
#include "app/player/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/player/SettingsFile.h"
#include "platform/core/Engine.h"
#include "platform/core/PrintableText.h"

namespace quill {

// Three outcomes: an error, an empty optional when there was nothing to read, or the settings. One
// bad volume, sensitivity or lightGraphics value rejects the whole file, while a bad viewScale
// just keeps its default.
Expected<std::optional<PlayerSettings>> PlayerSettings::Load(const std::filesystem::path& file) {
    auto read = ReadSettingsFile(file);
    if (!read) return read.error();
    if (!*read) return std::optional<PlayerSettings>();
    const nlohmann::json& j = **read;
    auto fail = [&](const std::string& why) { return SourceError{file.string(), 0, why}; };
    PlayerSettings s;
    // A missing key counts as success and leaves the default in place. A number out of range is
    // clamped, so a musicVolume of 1.7 loads as 1; only a non-number or a non-finite value fails.
    auto number = [&](const char* key, double& out, double lo, double hi) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return false;
        const double v = j[key].get<double>();
        if (!std::isfinite(v)) return false;
        out = std::clamp(v, lo, hi);
        return true;
    };
    if (!number("musicVolume", s.musicVolume, 0, 1) || !number("effectsVolume", s.effectsVolume, 0, 1) ||
        !number("cameraSensitivity", s.cameraSensitivity, Engine::kMinCameraSensitivity, Engine::kMaxCameraSensitivity))
        return fail("the volumes and the camera sensitivity must be numbers");
    if (!ReadSettingsBool(j, "lightGraphics", s.lightGraphics)) return fail("lightGraphics must be true or false");
    // Only the resolutions the panel offers; anything else (an older build's, a hand edit) is full.
    if (j.contains("viewScale") && j["viewScale"].is_number()) {
        const double v = j["viewScale"].get<double>();
        for (double offered : Engine::kViewScales)
            if (std::abs(v - offered) < 1e-6) s.viewScale = offered;
    }
    return std::optional<PlayerSettings>(s);
}

Expected<void> PlayerSettings::Save(const std::filesystem::path& file) const {
    const nlohmann::json j{{"musicVolume", musicVolume},
                           {"effectsVolume", effectsVolume},
                           {"lightGraphics", lightGraphics},
                           {"cameraSensitivity", cameraSensitivity},
                           {"viewScale", viewScale}};
    return WriteSettingsFile(file, j);
}

// The values are positional, so their order must match the order of the members; two swapped
// doubles would still compile.
PlayerSettings PlayerSettings::Of(const Engine& engine) {
    return {engine.musicVolume, engine.effectsVolume, engine.lightGraphics, engine.cameraSensitivity, engine.viewScale};
}

void PlayerSettings::ApplyTo(Engine& engine) const {
    engine.musicVolume = musicVolume;
    engine.effectsVolume = effectsVolume;
    engine.lightGraphics = lightGraphics;
    engine.cameraSensitivity = cameraSensitivity;
    engine.viewScale = viewScale;
}

SettingsKeeper::SettingsKeeper(std::filesystem::path file) : file_(std::move(file)) {}

void SettingsKeeper::Load() {
    auto loaded = PlayerSettings::Load(file_);
    if (!loaded)
        std::cerr << Printable(loaded.error().ToString()) << "; the settings keep their defaults\n";
    else if (*loaded)
        saved_ = **loaded;
}

void SettingsKeeper::Poll(Engine& engine, double seconds) {
    // A relaunched app's engine may take the old one's place in memory: its frames start again.
    const bool fresh = applied_ != &engine || engine.frameCount() < appliedFrame_;
    // Updated on each call, after the comparison: if the last count was 900 and the next is 3, the
    // engine is a new one.
    appliedFrame_ = engine.frameCount();
    if (fresh) {
        // The saved values go in before any comparison, or a new engine's own defaults would look
        // like a change and overwrite the file.
        saved_.ApplyTo(engine);
        applied_ = &engine;
        return;
    }
    const PlayerSettings now = PlayerSettings::Of(engine);
    // At most one write per half second, so dragging a slider does not write each frame. A change
    // at 0.2 s after a write stays different from saved_ and is picked up by a later Poll, or by
    // Flush, which ignores the interval.
    if (now != saved_ && seconds - lastWrite_ >= 0.5) {
        Write(now);
        lastWrite_ = seconds;
    }
}

void SettingsKeeper::Flush(Engine& engine) {
    // An engine that never received the saved values holds nothing worth keeping.
    if (applied_ != &engine) return;
    if (const PlayerSettings now = PlayerSettings::Of(engine); now != saved_) Write(now);
}

void SettingsKeeper::Write(const PlayerSettings& now) {
    // The file is written once for a change: one that cannot be written is not tried every frame.
    saved_ = now;
    if (auto done = now.Save(file_); !done)
        std::cerr << "cannot save the settings: " << Printable(done.error().ToString()) << "\n";
}

}  // namespace quill
