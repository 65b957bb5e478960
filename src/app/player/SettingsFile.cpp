/*
 * Keeps a JSON object in a file: one function loads it whole, one writes it back, and one picks an
 * optional boolean out of it.
 */
#include "app/player/SettingsFile.h"

#include "platform/core/SourceFile.h"
#include "platform/services/DataFile.h"

namespace quill {

Expected<std::optional<nlohmann::json>> ReadSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::optional<nlohmann::json>();
    auto text = ReadSourceFile(file);
    if (!text) return text.error();
    // Exceptions are off, so broken text comes back discarded; valid JSON such as [1, 2] fails the
    // object test instead.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return SourceError{file.string(), 0, "not a settings file"};
    return std::optional<nlohmann::json>(std::move(j));
}

Expected<void> WriteSettingsFile(const std::filesystem::path& file, const nlohmann::json& settings) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return ReplaceFile(file, settings.dump(2) + "\n");
}

bool ReadSettingsBool(const nlohmann::json& settings, const char* key, bool& out) {
    const auto at = settings.find(key);
    // A missing key counts as success, so the caller's default stands.
    if (at == settings.end()) return true;
    if (!at->is_boolean()) return false;
    out = at->get<bool>();
    return true;
}

}  // namespace quill
