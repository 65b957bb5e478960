#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Expected.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quill {

// The order matches the alternatives of PrefValue, so a value's index is its type.
enum class PrefType { Int, Float, String };
using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefType type;
    PrefValue value;
};

std::string_view PrefTypeName(PrefType type);
std::optional<PrefType> ParsePrefType(std::string_view name);

// The per-install table of named values that the game remembers between runs. Reads come from
// an in-memory copy; every write goes through to SQLite at once as its own transaction. The store
// belongs to the game thread; only the copying of the write-ahead log into the database (the
// checkpoint) runs on a thread of its own, so that no write waits for it.
//
// The first open is atomic: processes opening the same folder at once take turns on a lock of
// the folder, and a new store is built beside its final name and moved into place whole, so a
// kill during the creation never leaves a half-made store.
class PreferencesStore {
public:
    using LogFn = std::function<void(std::string_view line)>;

    // Never fails: a file that is not a usable store is moved aside and the store starts empty, and
    // a file that cannot be opened at all leaves a store that keeps its values for this run only.
    // Either way one line goes to `log`.
    static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& file, LogFn log);
    static std::unique_ptr<PreferencesStore> OpenInMemory();
    ~PreferencesStore();

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    std::optional<PrefType> TypeOf(std::string_view key) const;

    // Each write returns whether it reached the file; the value stands for this run either way.
    // Inside a transaction "reached" means it is part of it; the commit says whether it landed.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes between these two reach the file together or not at all: a kill or a failed write in
    // between leaves the file as it was before the transaction began (the values still stand for
    // this run). Pairs nest; only the outermost commits. Commit returns whether everything landed.
    void BeginTransaction();
    bool CommitTransaction();

    std::vector<PrefEntry> List() const;
    const std::filesystem::path& File() const;

    // False when the store keeps its values in memory only (in-memory by request, or a file that
    // could not be opened), so a tool can refuse edits that would be lost.
    bool IsPersistent() const;
    // Why the last open or write failed, in a few words; empty when nothing failed.
    const std::string& LastProblem() const { return lastProblem; }

    // Caps the database at this many pages, the way a full disk stops it growing (for tests).
    void LimitPages(int pages);
    // Asked before each write goes to the file, with the key (empty for a deletion of every key);
    // false makes that write fail as a full disk would. For tests of writes that belong together.
    using WriteHook = std::function<bool(std::string_view key)>;
    void SetWriteHook(WriteHook hook) { writeHook = std::move(hook); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

    // ReadOnly: the file reads, but its folder cannot be written, so neither can the store.
    enum class AttachResult { Attached, ReadOnly, NotAStore, Unavailable };

    PreferencesStore(std::filesystem::path file, LogFn log);

    // How a look at the file, or the attaching to it, ended. Three ways of not attaching call for
    // three different answers (move the file aside, read it only, keep the values in memory), so
    // this carries the way beside the reason instead of being an Expected.
    struct Outcome {
        AttachResult result = AttachResult::Attached;
        std::string reason;  // why it did not attach
        bool fresh = false;  // the file holds no schema yet (probes)
        int code = 0;        // SQLite's code of the failure (probes)
    };

    Outcome Attach();
    Outcome Probe();
    Outcome ProbeOnce(bool immutable);
    static Outcome Load(sqlite3* source, Cache& loaded);
    Expected<void> CreateInPlace();
    void Detach();
    bool Set(std::string_view key, PrefValue value);
    bool Run(sqlite3_stmt* statement, std::string_view key);
    bool Written(bool ok, const std::string& what);
    void Log(const std::string& line) const;

    // The checkpoint thread: woken by commits once the log holds enough pages.
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void StartCheckpointer();
    void StopCheckpointer();
    void CheckpointLoop();

    std::filesystem::path file;
    LogFn logFn;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    Cache cache;
    std::string lastProblem;
    // Failed writes are reported once a run, at the first.
    bool reportedWriteFailure = false;
    WriteHook writeHook;
    bool writeRefused = false;  // the last write was refused before it reached SQLite
    int transactionDepth = 0;
    // A write of the open transaction failed (or it could not begin): nothing more of it goes to
    // the file, and its end rolls back what did.
    bool transactionFailed = false;

    std::thread checkpointer;
    std::mutex checkpointMutex;
    std::condition_variable checkpointWake;
    bool checkpointDue = false;
    bool checkpointStop = false;
};

}  // namespace quill
