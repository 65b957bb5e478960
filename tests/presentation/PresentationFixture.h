/*
 * Connects an engine to an in-memory preferences store and turns what it emits into plain lists
 * for tests to compare. Log lines are appended as they arrive, and only trace events of kind audio
 * become AudioPlay records. Tests build objects, call Frames to let the engine run them, and then
 * read the lists.
 */
#pragma once
// A headless engine with the log and the audio trace captured, shared by the presentation
// tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill::presentation_test {

struct AudioPlay {
    std::string object;
    std::string clip;
    double volume = 0;
};

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() {
        platform.prefs = store.get();
        platform.logSink = [this](const std::string& line) { log.push_back(line); };
        platform.traceSink = [this](std::string_view kind, nlohmann::json fields) {
            if (kind == "audio")
                audio.push_back({fields["object"].get<std::string>(), fields["clip"].get<std::string>(),
                                 fields["volume"].get<double>()});
        };
    }

    void Frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }

    // The engine is built from platform, so platform must be declared before it.
    Platform platform;
    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Engine engine{platform};
    std::vector<std::string> log;
    std::vector<AudioPlay> audio;
};

// Positions compared within a small tolerance, with both vectors printed on failure.
inline ::testing::AssertionResult VecNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    // Each axis is compared on its own: with the default tolerance, an offset of 0.00009 on all
    // three axes passes. A NaN component fails.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace quill::presentation_test
