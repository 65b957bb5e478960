// The settings panel's values kept in settings.json of the data folder: put into the engine at
// launch, written when they change, and read back by the next run.
#ifdef QUILL_HAS_PLAYER

#include <fstream>

#include <gtest/gtest.h>

#include "SettingsFileTest.h"
#include "app/player/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {
namespace {

class PlayerSettingsTest : public SettingsFileTest<PlayerSettings> {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        platform_.prefs = store_.get();
        platform_.logSink = [](const std::string&) {};
    }
    std::unique_ptr<PreferencesStore> store_ = PreferencesStore::OpenInMemory();
    Platform platform_;
};

TEST_F(PlayerSettingsTest, SettingsChangedInOneRunAreThereInTheNext) {
    {
        Engine engine(platform_);
        SettingsKeeper keeper(File());
        keeper.Load();
        keeper.Poll(engine, 0);
        EXPECT_EQ(PlayerSettings::Of(engine), PlayerSettings{});
        engine.musicVolume = 0.3;
        engine.lightGraphics = true;
        engine.viewScale = 0.5;
        keeper.Poll(engine, 1);
        // A change right after a write waits, and the end of the run writes it.
        engine.cameraSensitivity = 1.75;
        keeper.Poll(engine, 1.1);
        keeper.Flush(engine);
    }
    Engine engine(platform_);
    SettingsKeeper keeper(File());
    keeper.Load();
    keeper.Poll(engine, 0);
    EXPECT_EQ(PlayerSettings::Of(engine), (PlayerSettings{0.3, 1, true, 1.75, 0.5}));
    // The game's preferences store never sees them.
    EXPECT_TRUE(store_->List().empty());
}

TEST_F(PlayerSettingsTest, AFileThatCannotBeUsedLeavesTheDefaultsAndOddValuesAreBroughtIntoRange) {
    struct Case {
        const char* text;
        bool usable;
        PlayerSettings read;
    };
    const Case cases[] = {
        {"not json", false, {}},
        {"[1, 2]", false, {}},
        {R"({"musicVolume": "loud"})", false, {}},
        {R"({"lightGraphics": 1})", false, {}},
        {R"({"effectsVolume": 0.4})", true, {1, 0.4, false, 1}},
        {R"({"musicVolume": 7, "effectsVolume": -1, "cameraSensitivity": 100})", true, {1, 0, false, 2.5}},
        {R"({"cameraSensitivity": 0})", true, {1, 1, false, 0.25}},
        // The 3D view's resolution is one the panel offers, or full; the rest of the file stands.
        {R"({"viewScale": 0.75})", true, {1, 1, false, 1, 0.75}},
        {R"({"viewScale": 0.5, "musicVolume": 0.2})", true, {0.2, 1, false, 1, 0.5}},
        {R"({"viewScale": 0.6, "musicVolume": 0.2})", true, {0.2, 1, false, 1, 1}},
        {R"({"viewScale": 0})", true, {}},
        {R"({"viewScale": -0.5})", true, {}},
        {R"({"viewScale": "half", "effectsVolume": 0.4})", true, {1, 0.4, false, 1, 1}},
        {R"({"viewScale": null})", true, {}},
    };
    for (const Case& c : cases) {
        Write(c.text);
        auto loaded = PlayerSettings::Load(File());
        ASSERT_EQ(bool(loaded), c.usable) << c.text;
        if (loaded) {
            ASSERT_TRUE(*loaded) << c.text;
            EXPECT_EQ(**loaded, c.read) << c.text;
        }
        Engine engine(platform_);
        engine.musicVolume = 0.5;
        SettingsKeeper keeper(File());
        keeper.Load();
        keeper.Poll(engine, 0);
        EXPECT_EQ(PlayerSettings::Of(engine), c.usable ? c.read : PlayerSettings{}) << c.text;
    }
}

}  // namespace
}  // namespace quill

#endif
