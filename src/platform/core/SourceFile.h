#pragma once
// Reading a text file that the game interprets (a scene, a prefab, a scenario), with the
// fault, if any, as a SourceError naming the file.
#include <filesystem>
#include <string>

#include "platform/core/Expected.h"

namespace quill {
// The largest file read: well above any scene the game ships, far below what would exhaust memory.
inline constexpr long long kSourceFileLimit = 64LL * 1024 * 1024;

// Refuses what is not a regular file (a device, a pipe, a folder) and files over the limit, so a
// planted /dev/zero or a runaway file is an error instead of a read without end.
Expected<std::string> ReadSourceFile(const std::filesystem::path& file);
}  // namespace quill
