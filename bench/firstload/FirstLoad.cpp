// Loads one scene file in a process of its own and prints how long the load took, in
// microseconds: the first load a player waits for, with nothing parsed or allocated before.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "../BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quill_first_load SCENE.json\n");
        return 2;
    }
    quill::Platform platform;
    auto store = quill::PreferencesStore::OpenInMemory();
    platform.prefs = store.get();
    platform.logSink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    quill::Engine engine{platform};
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = engine.LoadSceneFile(argv[1]);
    const auto end = std::chrono::steady_clock::now();
    if (!loaded) return 1;
    std::printf("%.1f\n", std::chrono::duration<double, std::micro>(end - start).count());
    return 0;
}
