#include "platform/core/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace quill {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

Expected<std::string> ReadSourceFile(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    // Without O_NONBLOCK a named pipe planted in place of a scene would hold the open forever;
    // anything that is not a plain file is refused below before a byte is read.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG)
            return SourceError{fileName, 0, "no such file"};
        if (errno == EISDIR) return SourceError{fileName, 0, "is a folder, not a file"};
        return SourceError{fileName, 0, "cannot open the file"};
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return SourceError{fileName, 0, "cannot read the file"};
    if (S_ISDIR(info.st_mode)) return SourceError{fileName, 0, "is a folder, not a file"};
    // A device such as /dev/zero never ends: only a regular file has a size to read up to.
    if (!S_ISREG(info.st_mode)) return SourceError{fileName, 0, "not a regular file"};
    if (info.st_size > kSourceFileLimit) return SourceError{fileName, 0, "too large"};
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    // Read in large blocks: a character at a time made reading a big scene cost as much as lexing
    // it. The limit holds while reading too, for a file that grows after it was looked at.
    char block[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SourceError{fileName, 0, "cannot read the file"};
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
        if (text.size() > static_cast<std::size_t>(kSourceFileLimit)) return SourceError{fileName, 0, "too large"};
    }
    return text;
}

}  // namespace quill
