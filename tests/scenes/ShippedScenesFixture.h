#pragma once
// An engine that loads the scenes the game ships, straight from the source tree, on an
// in-memory store and with its log kept quiet.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {

class ShippedScenesTest : public ::testing::Test {
protected:
    ShippedScenesTest() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        EXPECT_TRUE(engine.scenes().SetDirectory(QUILL_SOURCE_SCENES));
    }

    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Platform platform;
    Engine engine{platform};
};

}  // namespace quill
