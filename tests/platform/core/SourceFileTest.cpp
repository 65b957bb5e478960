// Reading the files the game interprets: their text, or one error naming the file when the path
// is missing, a folder, something that is not a regular file (a device or a pipe planted in its
// place) or a file too large to be a scene.
#include "platform/core/SourceFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/JsonDocument.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class SourceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quill-source-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SourceFileTest, ReadsRegularFilesAndRefusesEverythingElseByName) {
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::string error;  // empty: the text is read
    };
    const std::vector<Case> cases{
        {"scene.json", [](const fs::path& p) { std::ofstream(p) << "{\"objects\": []}"; }, ""},
        {"empty.json", [](const fs::path& p) { std::ofstream{p}; }, ""},
        {"missing.json", [](const fs::path&) {}, "no such file"},
        {"folder.json", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file"},
        {"zero.json", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"pipe.json", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"huge.json",
         [](const fs::path& p) {
             std::ofstream{p};
             fs::resize_file(p, std::uintmax_t(kSourceFileLimit) + 1);  // sparse: nothing is written
         },
         "too large"},
        {"link-to-scene.json", [this](const fs::path& p) { fs::create_symlink(dir / "scene.json", p); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        c.make(path);
        auto text = ReadSourceFile(path);
        if (c.error.empty()) {
            ASSERT_TRUE(text) << text.error().ToString();
            EXPECT_EQ(*text, c.name == "empty.json" ? "" : "{\"objects\": []}");
        } else {
            ASSERT_FALSE(text);
            EXPECT_EQ(text.error().ToString(), path.string() + ": " + c.error);
        }
    }
}

TEST_F(SourceFileTest, ASceneLinkedToADeviceIsALoadErrorNotAnEndlessRead) {
    const fs::path scene = dir / "MainMenu.json";
    fs::create_symlink("/dev/zero", scene);
    auto parsed = ParseJsonFile(scene);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().ToString(), scene.string() + ": not a regular file");
}

}  // namespace
}  // namespace quill
