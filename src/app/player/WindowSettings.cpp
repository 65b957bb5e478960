#include "app/player/WindowSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/SourceFile.h"
#include "platform/services/DataFile.h"

namespace quill {

Expected<std::optional<WindowSettings>> WindowSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::optional<WindowSettings>();
    auto fail = [&](const std::string& why) { return SourceError{file.string(), 0, why}; };
    auto text = ReadSourceFile(file);
    if (!text) return text.error();
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a settings file");
    WindowSettings s;
    auto number = [&](const char* key, int& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number_integer()) return false;
        out = j[key].get<int>();
        return true;
    };
    if (!number("width", s.width) || !number("height", s.height)) return fail("width and height must be whole numbers");
    if (s.width < 320 || s.height < 240 || s.width > 16384 || s.height > 16384) return fail("the size is out of range");
    if (j.contains("x") && j.contains("y")) {
        if (!number("x", s.x) || !number("y", s.y)) return fail("x and y must be whole numbers");
        s.hasPosition = true;
    }
    if (j.contains("fullscreen")) {
        if (!j["fullscreen"].is_boolean()) return fail("fullscreen must be true or false");
        s.fullscreen = j["fullscreen"].get<bool>();
    }
    return std::optional<WindowSettings>(s);
}

Expected<void> WindowSettings::Save(const std::filesystem::path& file) const {
    nlohmann::json j{{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    if (hasPosition) j["x"] = x, j["y"] = y;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return ReplaceFile(file, j.dump(2) + "\n");
}

}  // namespace quill
