#pragma once
// The small JSON files the player keeps beside the preferences store (window.json, settings.json).
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Expected.h"

namespace quill {

// The file's JSON object; none when there is no file, and an error naming the file when it cannot be
// read or holds no JSON object.
Expected<std::optional<nlohmann::json>> ReadSettingsFile(const std::filesystem::path& file);
// Writes the object in place of `file` through a fresh temporary name, making its folder first.
Expected<void> WriteSettingsFile(const std::filesystem::path& file, const nlohmann::json& settings);
// Reads `key` of the settings into `out` when it is there; false when it is there but not true or
// false (`out` is then left as it was).
bool ReadSettingsBool(const nlohmann::json& settings, const char* key, bool& out);

}  // namespace quill
