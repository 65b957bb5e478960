/*
 * Turns the window's size, place and fullscreen flag into JSON and back. Load starts from the
 * struct's defaults, lets the keys it finds replace them and stops at the first unusable value.
 */
#include "app/player/WindowSettings.h"

#include <nlohmann/json.hpp>

#include "app/player/SettingsFile.h"

namespace quill {

Expected<std::optional<WindowSettings>> WindowSettings::Load(const std::filesystem::path& file) {
    auto read = ReadSettingsFile(file);
    if (!read) return read.error();
    if (!*read) return std::optional<WindowSettings>();
    const nlohmann::json& j = **read;
    auto fail = [&](const std::string& why) { return SourceError{file.string(), 0, why}; };
    WindowSettings s;
    // A missing key keeps the default, so {"width": 800} loads as 800 x 720; 800.0 is a float and
    // is refused.
    auto number = [&](const char* key, int& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number_integer()) return false;
        out = j[key].get<int>();
        return true;
    };
    if (!number("width", s.width) || !number("height", s.height)) return fail("width and height must be whole numbers");
    if (s.width < 320 || s.height < 240 || s.width > 16384 || s.height > 16384) return fail("the size is out of range");
    // Only a pair counts: a lone x is skipped unread and hasPosition stays false.
    if (j.contains("x") && j.contains("y")) {
        if (!number("x", s.x) || !number("y", s.y)) return fail("x and y must be whole numbers");
        s.hasPosition = true;
    }
    if (!ReadSettingsBool(j, "fullscreen", s.fullscreen)) return fail("fullscreen must be true or false");
    return std::optional<WindowSettings>(s);
}

Expected<void> WindowSettings::Save(const std::filesystem::path& file) const {
    nlohmann::json j{{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    // Without these keys the next Load reports no position, rather than 0, 0.
    if (hasPosition) j["x"] = x, j["y"] = y;
    return WriteSettingsFile(file, j);
}

}  // namespace quill
