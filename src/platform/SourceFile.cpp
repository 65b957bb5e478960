/*
 * Reads a whole file into a string, or returns a SourceError that carries the path and the reason.
 */
#include "platform/SourceFile.h"

#include <fstream>
#include <iterator>

namespace quill {

Expected<std::string> ReadSourceFile(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    // With an error_code these checks return false on failure instead of throwing.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return SourceError{fileName, 0, "no such file"};
    if (std::filesystem::is_directory(file, ignored)) return SourceError{fileName, 0, "is a folder, not a file"};
    // Binary mode keeps the bytes as stored, line endings included.
    std::ifstream in(file, std::ios::binary);
    if (!in) return SourceError{fileName, 0, "cannot open the file"};
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return SourceError{fileName, 0, "cannot read the file"};
    return text;
}

}  // namespace quill
