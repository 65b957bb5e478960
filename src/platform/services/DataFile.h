#pragma once
// Files the game writes into its data folder (window settings, screenshots, the analytics log).
// The folder is the player's, and a link planted in it by someone else must not turn a write
// into one on a file elsewhere: new files are created exclusively and no write follows a link.
#include <filesystem>
#include <string_view>

#include "platform/core/Expected.h"

namespace quill {

// Replaces `file` whole: the bytes go into a new file under a temporary name beside it, which is
// then renamed over it, so a crash leaves the old contents or the new ones. A link at `file` is
// replaced itself; what it points at is never written.
Expected<void> ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// Creates `file` with the bytes; refuses ("already exists") when anything has that name, a link
// included.
Expected<void> WriteNewFile(const std::filesystem::path& file, std::string_view bytes);

// Creates `file`, or when that name is taken (by a link too) `NAME-2.EXT`, `NAME-3.EXT`…;
// returns the name it wrote.
Expected<std::filesystem::path> WriteNewFileNamedLike(const std::filesystem::path& file, std::string_view bytes);

// Adds the bytes at the end of `file`, creating it when missing; refuses a link or anything that
// is not a regular file.
Expected<void> AppendToFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace quill
