/*
 * Writes files through POSIX descriptors without following a link at the target name. Each writer
 * opens a descriptor and hands it to WriteAndClose, which closes it on success and failure alike,
 * so the caller must not use it afterwards. The creating writers then unlink their own file when
 * writing failed, while a failed append keeps whatever bytes already went in.
 */
#include "platform/services/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace quill {

namespace {

SourceError Fault(const std::filesystem::path& file, std::string why) {
    return SourceError{file.string(), 0, std::move(why)};
}

SourceError FromErrno(const std::filesystem::path& file, int error) {
    // An append to a link fails with ELOOP, while exclusive creation reports the same link as
    // EEXIST.
    if (error == ELOOP) return Fault(file, "is a link, which is not followed");
    if (error == EEXIST) return Fault(file, "already exists");
    return Fault(file, std::strerror(error));
}

// Writes everything and closes; the descriptor is closed whatever happens.
Expected<void> WriteAndClose(int fd, const std::filesystem::path& file, std::string_view bytes, bool sync) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) {
            // close may change errno, so it is saved first.
            const int error = errno;
            ::close(fd);
            return FromErrno(file, error);
        }
        // write may take only part: of 10 bytes with 4 taken, the next pass sends 6 from offset 4.
        done += static_cast<std::size_t>(wrote);
    }
    if (sync && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return FromErrno(file, error);
    }
    if (::close(fd) != 0) return FromErrno(file, errno);
    return {};
}

constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

Expected<void> ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp;
    int fd = -1;
    // A name another process (or an earlier crash) left behind is skipped, never reused.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), kCreate, 0644);
        if (fd < 0 && errno != EEXIST) return FromErrno(temp, errno);
    }
    if (fd < 0) return Fault(file, "no free temporary name beside it");
    // Synced before the rename, so a power loss cannot leave `file` naming contents that never
    // reached the disk.
    if (auto written = WriteAndClose(fd, temp, bytes, true); !written) {
        ::unlink(temp.c_str());
        return written;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return FromErrno(file, error);
    }
    return {};
}

Expected<void> WriteNewFile(const std::filesystem::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), kCreate, 0644);
    if (fd < 0) return FromErrno(file, errno);
    if (auto written = WriteAndClose(fd, file, bytes, false); !written) {
        ::unlink(file.c_str());
        return written;
    }
    return {};
}

Expected<std::filesystem::path> WriteNewFileNamedLike(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path name = file;
    // The first pass tries the name itself, so a taken shot.png leads to shot-2.png, then
    // shot-3.png.
    for (int n = 2; n <= 100; ++n) {
        auto written = WriteNewFile(name, bytes);
        if (written) return name;
        std::error_code ec;
        // With nothing at that name, as when the folder is missing, another name would not help.
        // symlink_status counts a dangling link as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return written.error();
        name = file.parent_path() / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    }
    return Fault(file, "every name like it is taken");
}

Expected<void> AppendToFile(const std::filesystem::path& file, std::string_view bytes) {
    // O_NONBLOCK keeps a FIFO without a reader from hanging the open.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return FromErrno(file, errno);
    struct stat info {};
    // Checking the open descriptor rather than the path means the file checked is the one written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fault(file, "not a regular file");
    }
    return WriteAndClose(fd, file, bytes, false);
}

}  // namespace quill
