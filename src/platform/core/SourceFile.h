#pragma once
// Reading a text file that the game interprets (a scene, a prefab, a scenario), with the
// fault, if any, as a SourceError naming the file.
#include <filesystem>
#include <string>

#include "platform/core/Expected.h"

namespace quill {
Expected<std::string> ReadSourceFile(const std::filesystem::path& file);
}  // namespace quill
