/*
 * Reads and writes the window's size, position and fullscreen flag as a JSON object. Load fills a
 * default-constructed value key by key and gives up on the first bad entry, so a caller gets a
 * fully checked result or none.
 */
#include "app/player/WindowSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace quill {

std::optional<WindowSettings> WindowSettings::Load(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // A missing file is normal on a first run, so it returns none and leaves the error text
    // untouched.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto fail = [&](const std::string& why) -> std::optional<WindowSettings> {
        if (error) *error = file.string() + ": " + why + "; the window opens with its defaults";
        return std::nullopt;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a settings file");
    WindowSettings s;
    auto number = [&](const char* key, int& out) {
        // An absent key counts as success and keeps the default.
        if (!j.contains(key)) return true;
        if (!j[key].is_number_integer()) return false;
        out = j[key].get<int>();
        return true;
    };
    if (!number("width", s.width) || !number("height", s.height)) return fail("width and height must be whole numbers");
    if (s.width < 320 || s.height < 240 || s.width > 16384 || s.height > 16384) return fail("the size is out of range");
    // A lone x or y is ignored; a position needs both.
    if (j.contains("x") && j.contains("y")) {
        if (!number("x", s.x) || !number("y", s.y)) return fail("x and y must be whole numbers");
        s.hasPosition = true;
    }
    if (j.contains("fullscreen")) {
        if (!j["fullscreen"].is_boolean()) return fail("fullscreen must be true or false");
        s.fullscreen = j["fullscreen"].get<bool>();
    }
    return s;
}

bool WindowSettings::Save(const std::filesystem::path& file) const {
    nlohmann::json j{{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    if (hasPosition) j["x"] = x, j["y"] = y;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename. A folder that could not be created
        // shows up here as a failed flush.
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace quill
