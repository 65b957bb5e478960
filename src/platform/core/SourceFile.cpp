#include "platform/core/SourceFile.h"

#include <fstream>
#include <iterator>

namespace quill {

Expected<std::string> ReadSourceFile(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return SourceError{fileName, 0, "no such file"};
    if (std::filesystem::is_directory(file, ignored)) return SourceError{fileName, 0, "is a folder, not a file"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return SourceError{fileName, 0, "cannot open the file"};
    // Read in large blocks: a character at a time made reading a big scene cost as much as lexing it.
    std::string text;
    char block[1 << 16];
    while (in) {
        in.read(block, sizeof block);
        text.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return SourceError{fileName, 0, "cannot read the file"};
    return text;
}

}  // namespace quill
