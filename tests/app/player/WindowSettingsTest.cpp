// The window's start-up: its remembered size, position and fullscreen state, kept in window.json
// of the data folder (a file that cannot be used leaves the defaults with a reason), and the
// clock free play runs on.
#ifdef QUILL_HAS_PLAYER

#include <ctime>
#include <fstream>

#include <gtest/gtest.h>

#include "SettingsFileTest.h"
#include "app/player/Player.h"
#include "app/player/WindowSettings.h"
#include "platform/services/LocalDateTime.h"

namespace quill {
namespace {

using WindowSettingsTest = SettingsFileTest<WindowSettings>;

TEST_F(WindowSettingsTest, SavedSettingsComeBackAndNoFileMeansNone) {
    auto none = WindowSettings::Load(File());
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    WindowSettings s;
    s.width = 1600, s.height = 900, s.hasPosition = true, s.x = 40, s.y = -20, s.fullscreen = true;
    ASSERT_TRUE(s.Save(File()));  // creates the data folder
    auto loaded = WindowSettings::Load(File());
    ASSERT_TRUE(loaded && *loaded);
    const auto& back = *loaded;
    EXPECT_EQ(back->width, 1600);
    EXPECT_EQ(back->height, 900);
    EXPECT_TRUE(back->hasPosition);
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->y, -20);
    EXPECT_TRUE(back->fullscreen);
    for (auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        EXPECT_EQ(entry.path().filename(), "window.json") << "no temporary file is left behind";

    WindowSettings unplaced;
    ASSERT_TRUE(unplaced.Save(File()));
    EXPECT_FALSE((*WindowSettings::Load(File()))->hasPosition);
}

TEST_F(WindowSettingsTest, AFileThatCannotBeUsedIsIgnoredWithAReason) {
    const char* bad[] = {
        "not json",
        "[1280, 720]",
        R"({"width": "wide", "height": 720})",
        R"({"width": 100, "height": 720})",
        R"({"width": 1280, "height": 99999})",
        R"({"width": 1280, "height": 720, "x": 1.5, "y": 3})",
        R"({"width": 1280, "height": 720, "fullscreen": "yes"})",
    };
    for (const char* text : bad) {
        Write(text);
        auto loaded = WindowSettings::Load(File());
        ASSERT_FALSE(loaded) << text;
        EXPECT_NE(loaded.error().ToString().find("window.json"), std::string::npos) << text;
    }
    Write(R"({"width": 1024, "height": 768})");
    auto loaded = WindowSettings::Load(File());
    ASSERT_TRUE(loaded && *loaded);
    const auto& s = *loaded;
    EXPECT_EQ(s->width, 1024);
    EXPECT_FALSE(s->hasPosition);
    EXPECT_FALSE(s->fullscreen);
}

// Links planted in the data folder, at the settings' name or at the temporary name an earlier
// version used, are never written through: the file they point at stays as it was.
TEST_F(WindowSettingsTest, SavingNeverWritesThroughALinkInTheDataFolder) {
    const std::filesystem::path victim = dir_ / "victim";
    for (const std::string name : {"window.json", "window.json.tmp"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(File().parent_path());
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(victim) << "precious";
        std::filesystem::create_symlink(victim, File().parent_path() / name);
        WindowSettings s;
        s.width = 1600;
        ASSERT_TRUE(s.Save(File()));
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
        EXPECT_FALSE(std::filesystem::is_symlink(File()));
        auto back = WindowSettings::Load(File());
        ASSERT_TRUE(back && *back);
        EXPECT_EQ((*back)->width, 1600);
    }
}

// Free play stamps claims and waits with the machine's local time, so they hold across launches;
// a scenario or the demo would start every launch at 2026-01-01 00:00.
TEST_F(WindowSettingsTest, FreePlayRunsOnTheMachinesLocalClock) {
    PlayerOptions options;
    options.dataDir = dir_ / "data";
    options.scenesDir = dir_ / "scenes";
    Session play(FreePlaySession(options));
    ASSERT_TRUE(play.Open());
    EXPECT_EQ(play.options().dataDir, options.dataDir);
    EXPECT_FALSE(play.platform().clock.IsSimulated());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const LocalDateTime machine{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour,        local.tm_min,     local.tm_sec};
    const std::int64_t apart = play.platform().clock.Now().ToSeconds() - machine.ToSeconds();
    EXPECT_LE(std::abs(apart), 120) << play.platform().clock.Now().ToIso();
}

}  // namespace
}  // namespace quill

#endif  // QUILL_HAS_PLAYER
