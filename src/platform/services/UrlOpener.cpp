#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/services/Debug.h"

extern char** environ;

namespace quill {
namespace {

// Owns the spawn attributes so every return path releases them.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

bool OpenUrlOnDesktop(const std::string& url) {
    if (Expected<void> opened = OpenUrlWith("xdg-open", url); !opened) {
        Debug::Log("UrlOpener: " + opened.error().ToString());
        return false;
    }
    return true;
}

Expected<void> OpenUrlWith(const std::string& program, const std::string& url) {
    if (url.empty() || url.front() == '-')
        return SourceError{.message = "cannot open a link: it is empty or starts with '-'"};
    SpawnSetup setup;
    // The opener must not read the terminal, nor inherit the game's files (the preferences
    // database, the display connection) into a browser that may outlive the game.
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // (glibc closes the rest in one action; elsewhere the files the game opens are close-on-exec.)
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
#endif
    // Threads of the game may block signals; the opener starts with none blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK);

    std::string programArg = program, urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ);
    if (error != 0)
        return SourceError{.message =
                               "cannot open a link: " + program + " did not start (" + std::strerror(error) + ")"};
    // Reaped on the side, so the opener leaves no zombie and the game never waits for it.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }).detach();
    return {};
}

}  // namespace quill
