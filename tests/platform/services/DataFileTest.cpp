// Writes into the data folder: a link planted at a name the game writes is never written through,
// whichever way the game writes (replacing a file, creating one, appending to one).
#include "platform/services/DataFile.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/Platform.h"
#include "platform/standins/AnalyticsService.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Reading follows a symbolic link, so the bytes alone cannot tell a link from a plain file. A file
// that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quill-data-file-XXXXXX").string();
        // mkdtemp fills in the X's of the buffer it is given, so the pattern has to be a writable
        // string and dir is taken from it only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        victim = dir / "victim";
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test body looks at them.
        std::ofstream(victim) << "precious";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, victim;
};

TEST_F(DataFileTest, ALinkAtTheNameIsNeverWrittenThrough) {
    struct Case {
        std::string what;
        std::function<bool(const fs::path&)> write;  // whether the write succeeded
        bool succeeds;                               // with a link at the name
        std::string left;                            // what the name then holds, when it succeeds
    };
    // Replacing gives the name a file of its own and so succeeds over a link; creating and
    // appending refuse the name. The explicit bool brings the three results to one signature.
    const std::vector<Case> cases{
        {"replace", [](const fs::path& f) { return bool(ReplaceFile(f, "new")); }, true, "new"},
        {"create", [](const fs::path& f) { return bool(WriteNewFile(f, "new")); }, false, ""},
        {"append", [](const fs::path& f) { return bool(AppendToFile(f, "new")); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path name = dir / (c.what + ".json");
        fs::create_symlink(victim, name);
        EXPECT_EQ(c.write(name), c.succeeds);
        EXPECT_EQ(Read(victim), "precious");
        if (c.succeeds) {
            EXPECT_FALSE(fs::is_symlink(name)) << "the link itself was replaced";
            EXPECT_EQ(Read(name), c.left);
        }
        // Without a link each one writes.
        const fs::path fresh = dir / (c.what + "-fresh.json");
        EXPECT_TRUE(c.write(fresh));
        EXPECT_EQ(Read(fresh), "new");
    }
    // The victim, one entry per case at the linked name and one fresh file per case make 1 + 3 +
    // 3; an eighth entry would be a leftover.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 7)
        << "no temporary file is left behind";
}

TEST_F(DataFileTest, AppendingAddsAndCreatingNeverReplaces) {
    const fs::path log = dir / "analytics.jsonl";
    ASSERT_TRUE(AppendToFile(log, "one\n"));
    ASSERT_TRUE(AppendToFile(log, "two\n"));
    EXPECT_EQ(Read(log), "one\ntwo\n");
    auto taken = WriteNewFile(log, "three");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().ToString(), log.string() + ": already exists");
    EXPECT_EQ(Read(log), "one\ntwo\n");
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(AppendToFile(dir / "folder", "x"));
}

TEST_F(DataFileTest, ANewFileTakesTheNextFreeNameLikeIt) {
    const fs::path shot = dir / "screenshot-20270102-101500.png";
    // The link takes the plain name and the older file takes -2, so the search has to end at -3. A
    // name counts as taken even when only a link stands there.
    fs::create_symlink(victim, shot);
    std::ofstream(dir / "screenshot-20270102-101500-2.png") << "older";
    auto written = WriteNewFileNamedLike(shot, "picture");
    ASSERT_TRUE(written) << written.error().ToString();
    EXPECT_EQ(*written, dir / "screenshot-20270102-101500-3.png");
    EXPECT_EQ(Read(*written), "picture");
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Read(dir / "screenshot-20270102-101500-2.png"), "older");
    // No further suffix helps when the folder is missing, so the call has to return an error and
    // not go on counting.
    EXPECT_FALSE(WriteNewFileNamedLike(dir / "no-folder" / "shot.png", "picture"));
}

// The analytics stand-in keeps what it would send in the data folder, and says once when it cannot.
TEST_F(DataFileTest, TheAnalyticsLogIsNotWrittenThroughALink) {
    fs::create_symlink(victim, dir / "analytics.jsonl");
    Platform platform;
    std::vector<std::string> log;
    platform.dataDir = dir.string();
    platform.logSink = [&](const std::string& line) { log.push_back(line); };
    AnalyticsService analytics(platform);
    analytics.LogEvent("Start_Level0", {});
    // Both events fail to reach the file; the single line in the sink shows that the second
    // failure stays silent.
    analytics.LogEvent("Start_Level1", {});
    platform.DrainLog();
    EXPECT_EQ(Read(victim), "precious");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("analytics.jsonl"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace quill
