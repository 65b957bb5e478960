#pragma once
// A headless engine for the engine's own tests: an in-memory preferences store, a capturing
// log and trace, a journal that probe components write their hooks into, and a frame stepper.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill::test {

struct TraceEntry {
    std::string kind;
    nlohmann::json fields;
};

// What probe components record, in the order it happened. Static so that hooks can reach it
// without a pointer back to the fixture; every fixture starts it empty.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}
inline void Note(std::string entry) { Journal().push_back(std::move(entry)); }

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Journal().clear();
        platform.prefs = store.get();
        platform.logSink = [this](const std::string& line) { log.push_back(line); };
        platform.traceSink = [this](std::string_view kind, nlohmann::json fields) {
            trace.push_back({std::string(kind), std::move(fields)});
        };
    }
    ~EngineTest() override {
        Journal().clear();
        if (!sceneDir_.empty()) std::filesystem::remove_all(sceneDir_);
    }

    // Writes a scene file into this test's own temporary folder, removed when the test ends.
    std::filesystem::path WriteScene(const std::string& fileName, std::string_view text) {
        if (sceneDir_.empty()) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            sceneDir_ = std::filesystem::temp_directory_path() /
                        ("quill-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
            std::filesystem::create_directories(sceneDir_);
        }
        const auto file = sceneDir_ / fileName;
        std::ofstream(file) << text;
        return file;
    }

    void Frames(int count, double dt = 0.25) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }

    // The journal so far, emptied, so that each step of a test reads only its own entries.
    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }

    bool Logged(std::string_view fragment) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(fragment) != l.npos; });
    }
    std::string LogText() const {
        std::string out;
        for (auto& l : log) out += l + "\n";
        return out;
    }
    std::vector<nlohmann::json> TraceOf(std::string_view kind) const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace)
            if (e.kind == kind) out.push_back(e.fields);
        return out;
    }

    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
    std::vector<std::string> log;
    std::vector<TraceEntry> trace;

private:
    std::filesystem::path sceneDir_;
};

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Two rotations are the same when they turn every vector alike (q and -q included).
inline ::testing::AssertionResult SameRotation(glm::quat a, glm::quat b, float tolerance = 1e-4f) {
    if (std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: (" << a.w << ", " << a.x << ", " << a.y << ", " << a.z
                                         << ") and (" << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace quill::test
