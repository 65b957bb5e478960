#pragma once
#include <filesystem>
namespace quill {
// `quillenmoor demo`: a scripted first run played headless, told as readable lines.
int RunDemo(const std::filesystem::path& dataDir, const std::filesystem::path& scenesDir,
            const std::filesystem::path& traceFile);
}  // namespace quill
