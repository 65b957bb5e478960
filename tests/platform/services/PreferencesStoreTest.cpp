/*
 * Checks a key-value store kept in an SQLite file: what it gives back, what reaches the disk, and
 * what it does when the file or the disk fails. Most tests write through one store, let it go out
 * of scope and read through a second one, because a value read from the first may come from memory
 * alone. The fixture gives each test a folder of its own and gathers the store's log lines, so a
 * quiet log is part of the expected result. Later tests fork child processes and kill them while
 * they write, then open the same file in the parent to see which writes lasted.
 */
#include "platform/services/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <thread>

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quill-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // The error code overload does not throw, so a folder that cannot be removed does not turn
        // into a failure of the test.
        std::error_code error;
        fs::remove_all(dir, error);
    }

    // The callback holds the fixture's address, so a store must not outlive its test. Stores
    // opened in child processes get an empty callback instead, since their lines would land in the
    // child's copy of the log.
    std::unique_ptr<PreferencesStore> OpenFile() {
        return PreferencesStore::Open(file, [this](std::string_view line) { log.emplace_back(line); });
    }

    // Lists the databases that were moved aside. Their -wal and -shm companions are left out so
    // that one breakage counts once, and the sort makes up for the unspecified order of a
    // directory listing.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> log;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Works on the file behind the store's back through a connection of its own. A failed open leaves
// only this function, not the calling test.
void ExecSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PreferencesStoreDefaults, AbsentKeysReadAsTheFallback) {
    auto store = PreferencesStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetFloat("Speed0"), 0.0f);
    // The fallbacks default to zero and the empty string, so a read alone cannot tell an absent
    // key from a stored zero; HasKey and TypeOf can.
    EXPECT_EQ(store->GetString("Mode"), "");
    EXPECT_EQ(store->GetInt("UnlockedLevel", 4), 4);
    EXPECT_EQ(store->GetFloat("Speed0", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Mode", "one"), "one");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->TypeOf("Coins"), std::nullopt);
    EXPECT_TRUE(store->List().empty());
    EXPECT_TRUE(store->File().empty());
}

TEST(PreferencesStoreTypes, NamesRoundTrip) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
        EXPECT_EQ(ParsePrefType(PrefTypeName(type)), type);
    }
    // Type names are matched with their case, so "Int" is not the name of the Int type.
    EXPECT_EQ(ParsePrefType("Int"), std::nullopt);
    EXPECT_EQ(ParsePrefType(""), std::nullopt);
}

// Values at the edges of each type; floats are compared by bit pattern because the game expects
// to read back exactly what it wrote, NaN payloads and the sign of zero included.
const std::vector<PrefEntry>& EdgeValues() {
    // The s suffix on the odd string keeps the bytes after its embedded zero; a plain literal
    // would end at the a. Its quote and SQL text would break any statement that had the value
    // pasted in, and 0xff is not valid UTF-8.
    static const std::vector<PrefEntry> values = {
        {"Coins", PrefType::Int, std::int32_t{1000}},
        {"IntMax", PrefType::Int, std::numeric_limits<std::int32_t>::max()},
        {"IntMin", PrefType::Int, std::numeric_limits<std::int32_t>::min()},
        {"Speed0", PrefType::Float, 0.35f},
        {"FloatDenormal", PrefType::Float, std::numeric_limits<float>::denorm_min()},
        {"FloatNaN", PrefType::Float, std::bit_cast<float>(0x7FC01234u)},
        {"FloatNegZero", PrefType::Float, -0.0f},
        {"FloatInf", PrefType::Float, -std::numeric_limits<float>::infinity()},
        {"Firstdate", PrefType::String, std::string("12/24/2026 9:05:07 AM")},
        {"StringEmpty", PrefType::String, std::string()},
        {"StringOdd", PrefType::String, "a\0b\xff'; DROP TABLE prefs; --"s},
        {"", PrefType::String, std::string("the empty key is a key too")},
    };
    return values;
}

// The type picks the setter and the variant must hold the matching alternative, or std::get
// throws.
void WriteAll(PreferencesStore& store, const std::vector<PrefEntry>& entries) {
    for (const auto& entry : entries) {
        switch (entry.type) {
            case PrefType::Int: store.SetInt(entry.key, std::get<std::int32_t>(entry.value)); break;
            case PrefType::Float: store.SetFloat(entry.key, std::get<float>(entry.value)); break;
            case PrefType::String: store.SetString(entry.key, std::get<std::string>(entry.value)); break;
        }
    }
}

// The fallbacks 77, 7.0 and "x" occur in none of the edge values, so a lost key shows up as a
// wrong value. This matters most for the stored empty string, which a default fallback would
// imitate.
void ExpectHolds(const PreferencesStore& store, const std::vector<PrefEntry>& entries) {
    for (const auto& entry : entries) {
        SCOPED_TRACE("key '" + entry.key + "'");
        EXPECT_EQ(store.TypeOf(entry.key), entry.type);
        switch (entry.type) {
            case PrefType::Int: EXPECT_EQ(store.GetInt(entry.key, 77), std::get<std::int32_t>(entry.value)); break;
            case PrefType::Float:
                // Comparing as floats would fail for a NaN that was kept correctly, as it never
                // equals itself, and would pass for a zero that had lost its sign.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(entry.key, 7.0f)),
                          std::bit_cast<std::uint32_t>(std::get<float>(entry.value)));
                break;
            case PrefType::String:
                EXPECT_EQ(store.GetString(entry.key, "x"), std::get<std::string>(entry.value));
                break;
        }
    }
}

TEST(PreferencesStoreMemory, WritesAreReadBackExactly) {
    auto store = PreferencesStore::OpenInMemory();
    WriteAll(*store, EdgeValues());
    ExpectHolds(*store, EdgeValues());
}

TEST_F(PreferencesStoreTest, ContentsSurviveCloseAndReopenExactly) {
    {
        auto store = OpenFile();
        EXPECT_EQ(store->File(), file);
        WriteAll(*store, EdgeValues());
    }
    auto store = OpenFile();
    ExpectHolds(*store, EdgeValues());
    // The size catches keys that nobody wrote, which the check of the known ones would miss.
    EXPECT_EQ(store->List().size(), EdgeValues().size());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PreferencesStoreTest, CreatesMissingFolders) {
    file = dir / "a" / "b" / "prefs.db";
    // The temporary store lives until the end of the statement, so it is closed before the next
    // line opens the file again.
    OpenFile()->SetInt("FirstTime", 1);
    EXPECT_EQ(OpenFile()->GetInt("FirstTime"), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(PreferencesStoreTest, AWriteOfAnotherTypeReplacesTheKey) {
    {
        auto store = OpenFile();
        store->SetInt("Mode", 3);
        store->SetString("Mode", "three");
        // A read of the wrong type yields the caller's fallback, never a converted value.
        EXPECT_EQ(store->GetInt("Mode", -1), -1);
        EXPECT_EQ(store->GetFloat("Mode", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("Mode"), "three");
        // The same replacement the other way round, from float to int. Two entries in the final
        // list show that a key has one row, not one for each type.
        store->SetFloat("Speed1", 0.25f);
        store->SetInt("Speed1", 9);
    }
    auto store = OpenFile();
    EXPECT_EQ(store->TypeOf("Mode"), PrefType::String);
    EXPECT_EQ(store->GetString("Mode"), "three");
    EXPECT_EQ(store->TypeOf("Speed1"), PrefType::Int);
    EXPECT_EQ(store->GetFloat("Speed1", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("Speed1"), 9);
    EXPECT_EQ(store->List().size(), 2u);
}

TEST_F(PreferencesStoreTest, KeysAreCaseSensitive) {
    {
        auto store = OpenFile();
        store->SetInt("Coins", 5);
        store->SetInt("coins", 7);
        EXPECT_FALSE(store->HasKey("COINS"));
    }
    auto store = OpenFile();
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_EQ(store->GetInt("coins"), 7);
    EXPECT_FALSE(store->HasKey("COINS"));
}

TEST_F(PreferencesStoreTest, DeleteAndDeleteAllReachTheFile) {
    {
        auto store = OpenFile();
        store->SetInt("Coins", 5);
        store->SetString("Mode", "one");
        store->SetFloat("Speed0", 0.5f);
        store->DeleteKey("Mode");
        // Deleting a key that does not exist must leave the others alone.
        store->DeleteKey("NeverWritten");
        EXPECT_FALSE(store->HasKey("Mode"));
    }
    {
        auto store = OpenFile();
        EXPECT_FALSE(store->HasKey("Mode"));
        EXPECT_EQ(store->GetInt("Coins"), 5);
        store->DeleteAll();
        EXPECT_TRUE(store->List().empty());
        // The reset writes its first keys straight after deleting everything.
        store->SetInt("UnlockedLevel", 0);
    }
    auto store = OpenFile();
    ASSERT_EQ(store->List().size(), 1u);
    EXPECT_EQ(store->List()[0].key, "UnlockedLevel");
    EXPECT_EQ(store->GetFloat("Speed0", -1.0f), -1.0f);
}

TEST_F(PreferencesStoreTest, ListIsSortedByKey) {
    auto store = OpenFile();
    for (const char* key : {"Upgrade1", "Coins", "HorseBought10", "HorseBought2", "coins"}) store->SetInt(key, 1);
    std::vector<std::string> keys;
    for (const auto& entry : store->List()) keys.push_back(entry.key);
    // The order is by bytes: capitals come before small letters, which puts "coins" last, and
    // "HorseBought10" precedes "HorseBought2" because 1 sorts before 2.
    EXPECT_EQ(keys, (std::vector<std::string>{"Coins", "HorseBought10", "HorseBought2", "Upgrade1", "coins"}));
}

// A named way to spoil a store file; the name also becomes the last part of the test's name.
struct BrokenFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Builds a real store and keeps only the given share of its bytes. The inner block closes the
// store first, so that the file is complete when it is measured; of 100000 bytes, 0.001 keeps 100
// and 0.5 keeps 50000.
void MakeTruncatedStore(const fs::path& path, double keep) {
    {
        auto store = PreferencesStore::Open(path, {});
        for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(200, 'x'));
    }
    const auto size = fs::file_size(path);
    ASSERT_GT(size, 16384u);
    fs::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * keep));
}

const std::vector<BrokenFile>& BrokenFiles() {
    static const std::vector<BrokenFile> files = {
        {"RandomBytes",
         [](const fs::path& path) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(path, bytes);
         }},
        {"TextFile", [](const fs::path& path) { WriteBytes(path, "Coins=100\nMode=one\n"); }},
        {"TruncatedHeader", [](const fs::path& path) { MakeTruncatedStore(path, 0.001); }},
        {"TruncatedToHalf", [](const fs::path& path) { MakeTruncatedStore(path, 0.5); }},
        {"ForeignSchema",
         [](const fs::path& path) {
             // A perfectly good SQLite database that belongs to something else; it has to be set
             // aside too, not written into.
             ExecSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         }},
        {"ForeignTableNamedPrefs",
         [](const fs::path& path) { ExecSql(path, "CREATE TABLE prefs (key TEXT, value TEXT);"); }},
        {"OwnIdButNoTable", [](const fs::path& path) { ExecSql(path, "PRAGMA application_id = 1364544588;"); }},
        {"FutureVersion",
         [](const fs::path& path) {
             PreferencesStore::Open(path, {})->SetInt("Coins", 5);
             // The contents are intact and only the version number is higher than the one the
             // store writes, yet the file is treated like a broken one.
             ExecSql(path, "PRAGMA user_version = 2;");
         }},
        // Offsets overwritten inside one page: the quick check reports a dozen problems at once.
        {"DamagedPage",
         [](const fs::path& path) {
             {
                 auto store = PreferencesStore::Open(path, {});
                 for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(300, 'x'));
             }
             std::string bytes = ReadBytes(path);
             // The damage goes into the tenth page of 4096 bytes, so the file must be longer than
             // that; twelve pages leave a margin.
             ASSERT_GT(bytes.size(), 4096u * 12);
             // This overwrites bytes 36872 to 36903. The page's first 8 bytes, the length of a
             // leaf page's header, stay as they are.
             for (std::size_t at = 4096 * 9 + 8; at < 4096 * 9 + 40; ++at) bytes[at] = '\xff';
             WriteBytes(path, bytes);
         }},
        {"RowOfTheWrongKind",
         [](const fs::path& path) {
             PreferencesStore::Open(path, {})->SetInt("Coins", 5);
             ExecSql(path, "PRAGMA ignore_check_constraints = 1; UPDATE prefs SET value = 'five' WHERE key = 'Coins';");
         }},
    };
    return files;
}

class PreferencesStoreBrokenFileTest : public PreferencesStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(PreferencesStoreBrokenFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    GetParam().make(file);
    // The bytes are taken before the store sees the file, to be compared with the set-aside copy
    // later.
    const std::string original = ReadBytes(file);
    {
        auto store = OpenFile();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].find('\n'), std::string::npos) << "one line: " << log[0];
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The closing quote matters: the set-aside name starts with the same path, so without it
        // that name alone would satisfy the search.
        EXPECT_NE(log[0].find(file.string() + "'"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(aside[0].string()), std::string::npos) << log[0];
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary contents.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the broken file is kept as it was for inspection";
        EXPECT_TRUE(store->List().empty());
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("Coins", 42);
    }
    // The second opening must be quiet: the replacement is a valid store with just the key written
    // after the move.
    log.clear();
    auto store = OpenFile();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(store->GetInt("Coins"), 42);
    EXPECT_EQ(store->List().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PreferencesStoreBrokenFileTest, ::testing::ValuesIn(BrokenFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AnEmptyFileIsAFreshStore) {
    // SQLite takes a file of zero bytes for an empty database, so there is nothing to set aside.
    WriteBytes(file, "");
    auto store = OpenFile();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(AsideFiles().empty());
    store->SetInt("Coins", 1);
    EXPECT_EQ(OpenFile()->GetInt("Coins"), 1);
}

TEST_F(PreferencesStoreTest, RepeatedBreakagesNeverOverwriteAnEarlierSetAsideFile) {
    for (int round = 0; round < 3; ++round) {
        WriteBytes(file, "not a store, round " + std::to_string(round));
        // The += works on a temporary copy of the path, so the fixture's file name stays
        // unchanged. Each round overwrites the store that the round before put in place.
        WriteBytes(fs::path(file) += "-wal", "stale log " + std::to_string(round));
        OpenFile();
    }
    EXPECT_EQ(log.size(), 3u);
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : aside) {
        contents.push_back(ReadBytes(path));
        EXPECT_TRUE(fs::exists(fs::path(path) += "-wal")) << "the log travels with its database";
    }
    // The contents are compared as a sorted set, so the test does not depend on set-aside names
    // sorting by round.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"not a store, round 0", "not a store, round 1", "not a store, round 2"}));
}

TEST_F(PreferencesStoreTest, AFolderInThePlaceOfTheFileLeavesAStoreForThisRunOnly) {
    // The child makes the folder non-empty, so a store that tried to clear the name would destroy
    // something that the check below looks for.
    fs::create_directories(file / "child");
    auto store = OpenFile();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(fs::is_directory(file / "child")) << "what is there is left alone";
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
}

// A limit on file size makes every further write fail the way a full disk does, without a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write returns an error instead, which is what the store has to handle.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        // Only the soft limit goes down; an unprivileged process could not raise a lowered hard
        // limit again.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is lifted before the old handler returns, so no write in between can set off the
    // signal. Both are process-wide, so an instance should live no longer than the write it is
    // meant to stop.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(PreferencesStoreTest, AFailedWriteLogsOnceAndKeepsTheValueForThisRun) {
    // 4 << 20 is 4194304 bytes, far more than the 65536 that the limit below leaves free.
    const std::string big(4 << 20, 'b');
    {
        auto store = OpenFile();
        store->SetInt("Coins", 5);
        {
            // The write-ahead log exists at this point because the store is still open and has
            // just written Coins. Its present size is the base, so the failure hits the growth of
            // the log.
            const FileSizeLimit limit(fs::file_size(fs::path(file) += "-wal") + 65536);
            store->SetString("Big", big);
        }
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("'Big'"), std::string::npos) << log[0];
        EXPECT_EQ(log[0].find("bbbb"), std::string::npos) << "values stay out of the log";
        EXPECT_EQ(store->GetString("Big"), big);
        // The store stays usable once the disk takes writes again.
        store->SetInt("Coins", 6);
        EXPECT_EQ(log.size(), 1u);
    }
    log.clear();
    auto store = OpenFile();
    EXPECT_TRUE(log.empty()) << log.front();
    // The later successful write of Coins does not bring the failed one along: a refused value
    // lives in memory until the store closes and is then gone.
    EXPECT_FALSE(store->HasKey("Big"));
    EXPECT_EQ(store->GetInt("Coins"), 6);
}

// Runs `body` in a child process that never returns into the test framework.
template <typename Body>
pid_t ForkChild(Body body) {
    // The child works on a copy of the parent's memory, so whatever the body changes there stays
    // unseen here. A failed fork returns -1, which is why callers insist on a positive id.
    const pid_t child = fork();
    if (child == 0) {
        body();
        // _exit skips the exit handlers and does not flush the output buffers inherited from the
        // parent, which would otherwise print their contents twice.
        _exit(0);
    }
    return child;
}

TEST_F(PreferencesStoreTest, AWriteSurvivesTheProcessEndingWithoutClosing) {
    const pid_t child = ForkChild([&] {
        // Releasing the pointer means no destructor runs, so nothing but the writes themselves can
        // have put the values on disk.
        auto* leaked = PreferencesStore::Open(file, {}).release();
        leaked->SetInt("Coins", 300);
        leaked->SetString("Mode", "three");
        _exit(0);
    });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto store = OpenFile();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(store->GetInt("Coins"), 300);
    EXPECT_EQ(store->GetString("Mode"), "three");
}

// The child sends each counter through the pipe only after its writes have returned, so a number
// that arrives is a promise the reopened store must keep.
TEST_F(PreferencesStoreTest, EveryCompletedWriteSurvivesAKillInTheMiddleOfWriting) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = ForkChild([&] {
        close(acks[0]);
        auto store = PreferencesStore::Open(file, {});
        for (std::int32_t i = 1;; ++i) {
            store->SetInt("Counter", i);
            // The padding goes round 50 keys with lengths from 0 to 2999 bytes, so the kill can
            // also land in rows of very different sizes.
            store->SetString("Padding" + std::to_string(i % 50), std::string(static_cast<std::size_t>(i % 3000), 'p'));
            if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    });
    ASSERT_GT(child, 0);
    // As long as the parent held a write end of its own, its reads would not see the end of the
    // pipe and the second loop below would hang.
    close(acks[1]);

    std::int32_t last = 0;
    std::int32_t value = 0;
    while (last < 3000 && read(acks[0], &value, sizeof value) == sizeof value) last = value;
    // Acknowledgements sent before the kill may still sit in the pipe, so it is drained
    // afterwards; otherwise last would be too low and the check of the counter would fail.
    kill(child, SIGKILL);
    while (read(acks[0], &value, sizeof value) == sizeof value) last = value;
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped before it was killed";
    ASSERT_GE(last, 3000);

    auto store = OpenFile();
    EXPECT_TRUE(log.empty()) << log.front();
    // The write after the last acknowledged one may have committed before the kill landed.
    const std::int32_t counter = store->GetInt("Counter");
    EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after acknowledging " << last;
    // A further write that slipped through used the next key, so this one is still as
    // acknowledged: for last = 3010, Padding10 holds 10 bytes.
    EXPECT_EQ(store->GetString("Padding" + std::to_string(last % 50)).size(), static_cast<std::size_t>(last % 3000));
}

// Five processes open the same folder at once and write their own keys, and all are killed at
// random moments, many of them while the store is still being created. Every write that one of
// them saw succeed is in the store afterwards, nothing is moved aside, and the store opens clean;
// rounds alternate between a fresh folder and the store the last round left.
TEST_F(PreferencesStoreTest, ConcurrentWritersKilledAtRandomLoseNoAcknowledgedWrite) {
    constexpr int kWriters = 5;
    constexpr int kRounds = 24;
    std::mt19937 random(20261223);
    std::map<std::string, std::int32_t> acknowledged;  // what the store must hold, over all rounds
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Even rounds start without a folder's old contents, so what was promised before must be
        // forgotten along with the files; odd rounds keep both.
        if (round % 2 == 0) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            acknowledged.clear();
        }
        std::vector<pid_t> children;
        std::vector<int> pipes;
        for (int w = 0; w < kWriters; ++w) {
            int acks[2];
            ASSERT_EQ(pipe(acks), 0);
            const pid_t child = ForkChild([&, w] {
                close(acks[0]);
                auto store = PreferencesStore::Open(file, {});
                for (std::int32_t i = 1;; ++i) {
                    // Round and writer make the key, such as R3W1, so no two processes write the
                    // same one and each counter has a single source.
                    const std::string key = "R" + std::to_string(round) + "W" + std::to_string(w);
                    // Leaving with a code of its own makes the child end without a signal, which
                    // the parent reports as a failed write.
                    if (!store->SetInt(key, i)) _exit(3);
                    if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
                }
            });
            ASSERT_GT(child, 0);
            // Closed before the next fork, so that later children do not inherit it and keep this
            // writer's pipe open after its death.
            close(acks[1]);
            children.push_back(child);
            pipes.push_back(acks[0]);
        }
        // Some die before they opened the store, some while creating it, some mid-writing.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        // All writers are killed before any pipe is drained, so every drain below comes to an end.
        for (pid_t child : children) kill(child, SIGKILL);
        for (int w = 0; w < kWriters; ++w) {
            std::int32_t value = 0, last = 0;
            while (read(pipes[std::size_t(w)], &value, sizeof value) == sizeof value) last = value;
            close(pipes[std::size_t(w)]);
            int status = 0;
            ASSERT_EQ(waitpid(children[std::size_t(w)], &status, 0), children[std::size_t(w)]);
            EXPECT_TRUE(WIFSIGNALED(status)) << "writer " << w << " stopped by itself: a write failed";
            // A writer that acknowledged nothing may have left no key at all, so nothing is
            // demanded of it.
            if (last > 0) acknowledged["R" + std::to_string(round) + "W" + std::to_string(w)] = last;
        }
        log.clear();
        auto store = OpenFile();
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_TRUE(AsideFiles().empty()) << "a good store was moved aside";
        EXPECT_TRUE(store->IsPersistent());
        for (const auto& [key, last] : acknowledged) {
            // The write after the last acknowledged one may have committed before the kill landed.
            const std::int32_t found = store->GetInt(key);
            // An absent key reads as 0, and acknowledged counters start at 1, so a lost write
            // cannot pass as a found one.
            EXPECT_TRUE(found == last || found == last + 1) << key << " is " << found << " after " << last;
        }
    }
}

// A process killed in the middle of a write transaction in rollback-journal mode leaves a hot
// journal that only a writable connection may roll back; the store still opens, as it was
// before the transaction.
TEST_F(PreferencesStoreTest, AHotJournalLeftByAKillIsRolledBackAndTheStoreOpens) {
    {
        auto store = OpenFile();
        for (int i = 0; i < 50; ++i) store->SetString("Key" + std::to_string(i), "before");
    }
    // Leaves write-ahead logging, so that the child's transaction goes through a rollback journal.
    // The store had to be closed first, as the mode cannot change while another connection is
    // open.
    ExecSql(file, "PRAGMA journal_mode = DELETE;");
    const pid_t child = ForkChild([&] {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // With a cache of two pages, SQLite must spill changed pages into the database before the
        // commit, so the file really is half changed. BEGIN IMMEDIATE takes the write lock at
        // once.
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
        for (int i = 0; i < 400; ++i) {
            const std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('Key" + std::to_string(i) + "', 2, '" +
                                    std::string(2000, 'a') + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        // No commit comes before this, so the journal holds the only way back to the old contents.
        kill(getpid(), SIGKILL);
    });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(fs::path(file) += "-journal")) << "the kill left no journal behind";

    auto store = OpenFile();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(AsideFiles().empty());
    // The child inserted up to Key399; 50 entries mean that its new keys are gone, and "before"
    // shows that the overwritten ones are restored.
    EXPECT_EQ(store->List().size(), 50u);
    EXPECT_EQ(store->GetString("Key7"), "before");
    EXPECT_TRUE(store->SetInt("Coins", 1));
}

// A disk that fills during play: the first failed write says so (once), every write the store
// reported saved is on disk afterwards, the failed ones leave the older values there, and this
// run goes on with the new ones.
TEST_F(PreferencesStoreTest, ADiskFillingDuringPlaySaysSoOnceAndKeepsTheOlderValuesOnDisk) {
    {
        auto store = OpenFile();
        for (int i = 0; i < 80; ++i) store->SetString("Key" + std::to_string(i), "old");
    }
    std::vector<bool> saved;
    {
        auto store = OpenFile();
        store->LimitPages(1);  // no room to grow beyond what the file holds now
        for (int i = 0; i < 80; ++i) {
            // Even keys get "new", as long as the "old" it replaces, so it can fit in place. Odd
            // ones get from 1540 bytes at i = 1 to 4660 at i = 79 and need room the file lacks.
            // The mixture yields both outcomes.
            const std::string value = i % 2 ? std::string(std::size_t(1500 + i * 40), 'n') : "new";
            saved.push_back(store->SetString("Key" + std::to_string(i), value));
            EXPECT_EQ(store->GetString("Key" + std::to_string(i)), value) << "the run keeps the new value";
        }
        EXPECT_NE(std::count(saved.begin(), saved.end(), false), 0) << "the full disk refused nothing";
        EXPECT_NE(std::count(saved.begin(), saved.end(), true), 0);
        ASSERT_EQ(log.size(), 1u) << "said once";
        EXPECT_NE(log[0].find("the disk is full"), std::string::npos) << log[0];
        EXPECT_EQ(store->LastProblem(), "the disk is full");
    }
    log.clear();
    auto store = OpenFile();
    EXPECT_TRUE(log.empty()) << log.front();
    for (int i = 0; i < 80; ++i) {
        const std::string value = i % 2 ? std::string(std::size_t(1500 + i * 40), 'n') : "new";
        // What the store reported at the time decides what is expected, so a false success fails
        // here just as a false refusal does.
        EXPECT_EQ(store->GetString("Key" + std::to_string(i)), saved[std::size_t(i)] ? value : "old") << i;
    }
}

// What each write reports: saved, or not when the store could not be opened.
TEST_F(PreferencesStoreTest, WritesReportWhetherTheyReachedTheFile) {
    auto store = OpenFile();
    EXPECT_TRUE(store->SetInt("Coins", 1));
    EXPECT_TRUE(store->SetFloat("Speed", 0.5f));
    EXPECT_TRUE(store->SetString("Mode", "one"));
    EXPECT_TRUE(store->DeleteKey("Mode"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->LastProblem().empty());

    // A folder at the file's name makes the opening fail, and every change must then report that
    // it was not saved.
    fs::create_directories(dir / "taken" / "prefs.db");
    auto unopened = PreferencesStore::Open(dir / "taken" / "prefs.db", {});
    EXPECT_FALSE(unopened->SetInt("Coins", 1));
    EXPECT_FALSE(unopened->DeleteKey("Coins"));
    EXPECT_FALSE(unopened->DeleteAll());
    EXPECT_NE(unopened->LastProblem().find("a folder has that name"), std::string::npos) << unopened->LastProblem();
}

// The writes of one transaction reach the file together or not at all; the values stand for this
// run either way. A second pair inside the first joins it.
TEST_F(PreferencesStoreTest, ATransactionLandsWholeOrNotAtAll) {
    struct Case {
        std::string what;
        std::string refuse;  // the key whose write fails, or empty
        bool landed;
    };
    const std::vector<Case> cases{
        {"every write succeeds", "", true},
        {"the second write fails", "Coins", false},
        {"the write inside the nested pair fails", "Speed0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto store = OpenFile();
            // The three cases share one file, so each clears it and saves 10 coins outside any
            // transaction as the value to fall back on.
            ASSERT_TRUE(store->DeleteAll());
            ASSERT_TRUE(store->SetInt("Coins", 10));
            // Returning false makes the write of that key fail. No key here is empty, so an empty
            // refuse lets all of them through.
            store->SetWriteHook([&](std::string_view key) { return key != c.refuse; });
            store->BeginTransaction();
            store->SetString("Claimed", "2026-12-24 09:00:00");
            store->SetInt("Coins", 110);
            store->BeginTransaction();
            store->SetFloat("Speed0", 0.55f);
            // The call stands on the left of the || so that it runs in every case; on the right it
            // would be skipped for the failing ones and leave the nesting unbalanced. The result
            // is only demanded when all writes succeed.
            EXPECT_TRUE(store->CommitTransaction() || !c.landed) << "an inner commit leaves the outer one open";
            // Written after the inner commit but still inside the outer transaction, so in the
            // failing cases it has to disappear with the rest.
            store->SetInt("Upgrade0", 1);
            EXPECT_EQ(store->CommitTransaction(), c.landed);
            EXPECT_EQ(store->GetInt("Coins"), 110) << "the values stand for this run";
            EXPECT_EQ(store->GetInt("Upgrade0"), 1);
            // A later write on its own is not part of the failed transaction and lands.
            store->SetWriteHook({});
            EXPECT_TRUE(store->SetInt("After", 1));
        }
        auto reopened = OpenFile();
        EXPECT_EQ(reopened->HasKey("Claimed"), c.landed);
        // 10 is the value saved before the transaction: the 110 that the run still saw must not
        // have reached the file when any write failed.
        EXPECT_EQ(reopened->GetInt("Coins"), c.landed ? 110 : 10);
        EXPECT_EQ(reopened->HasKey("Speed0"), c.landed);
        EXPECT_EQ(reopened->HasKey("Upgrade0"), c.landed);
        EXPECT_EQ(reopened->GetInt("After"), 1);
    }
}

TEST_F(PreferencesStoreTest, AKillInsideATransactionLeavesTheFileAsItWasBefore) {
    {
        auto store = OpenFile();
        store->SetInt("Coins", 10);
    }
    const pid_t child = ForkChild([&] {
        auto* leaked = PreferencesStore::Open(file, {}).release();
        leaked->SetWriteHook([](std::string_view key) {
            // The hook runs while the transaction is open and Claimed has been written, so the
            // process dies between two writes that belong together.
            if (key == "Coins") std::raise(SIGKILL);
            return true;
        });
        leaked->BeginTransaction();
        leaked->SetString("Claimed", "2026-12-24 09:00:00");
        leaked->SetInt("Coins", 110);
    });
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Had the hook not fired, the child would have left through _exit(0), and the checks below
    // would say nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    auto store = OpenFile();
    EXPECT_FALSE(store->HasKey("Claimed"));
    EXPECT_EQ(store->GetInt("Coins"), 10);
}

}  // namespace
}  // namespace quill
