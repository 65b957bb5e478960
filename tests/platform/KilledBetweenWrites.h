#pragma once
// Plays part of a test in a child process on a store file and kills it just before a chosen key
// is written, so a test can see what the file keeps when the game dies between two writes.
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill::test {

// Runs `act` in a child whose platform reads and writes `file` through a connection of its own;
// with `killAt`, the child dies the moment that key is about to be written (and the test fails if
// that write never comes). Returns what the file holds afterwards.
inline std::map<std::string, PrefValue> PlayInChild(Platform& platform, const std::filesystem::path& file,
                                                    const std::function<void()>& act, const std::string& killAt) {
    const pid_t child = fork();
    if (child == 0) {
        auto own = PreferencesStore::Open(file, {});
        if (!killAt.empty())
            own->SetWriteHook([killAt](std::string_view key) {
                if (key == killAt) std::raise(SIGKILL);
                return true;
            });
        platform.prefs = own.get();
        act();
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (killAt.empty())
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    else
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write of " << killAt << " never came";
    std::map<std::string, PrefValue> found;
    for (auto& entry : PreferencesStore::Open(file, {})->List()) found[entry.key] = entry.value;
    return found;
}

}  // namespace quill::test
