#include "platform/services/PreferencesStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace quill {

namespace {

// Marks a database as ours, so a SQLite file of some other program is told apart from an
// empty or a fresh store.
constexpr std::int32_t kApplicationId = 0x51554C4C;  // "QULL"
constexpr std::int32_t kSchemaVersion = 1;

// STRICT with an ANY column keeps every value exactly as bound, and the CHECK ties each row's
// value kind to its declared type so that the `prefs` tool or a hand edit cannot leave a row
// that the game would misread. Floats are kept as their 32-bit pattern rather than as REAL:
// SQLite turns a NaN into NULL and may store a whole-valued REAL as an integer, which would
// lose -0.0, and the game expects to read back exactly what it wrote.
constexpr const char* kCreateSql =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  value ANY NOT NULL,"
    "  CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    "      OR (type = 1 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295)"
    "      OR (type = 2 AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID;";

constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kSelectAllSql = "SELECT key, type, value, typeof(value) FROM prefs";

// The log is copied into the database by the checkpoint thread once it holds this many pages
// (SQLite's own default for the automatic checkpoint).
constexpr int kCheckpointPages = 1000;

// Holds an exclusive lock on the store's folder while the store is opened, so that processes
// opening it at the same moment take turns: one creates the store, the others find it made.
// Where the folder cannot be locked the open goes on without it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FolderLock() {
        if (fd >= 0) ::close(fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd = -1;
};

// Tool output and log lines are one line each: SQLite's reports (a quick check's, say) may span
// several.
std::string OneLine(std::string text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r' || text.front() == ' ')) text.erase(0, 1);
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += ';';
            if (!out.empty()) out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
    constexpr std::size_t kLongest = 200;
    if (out.size() > kLongest) out = out.substr(0, kLongest) + "...";
    return out;
}

bool IsNotAStoreCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than as "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Always absolute, so that no name the player or a tool chooses, such as one starting with
// "file:", can be read by SQLite as a URI with options of its own.
std::string SqlitePath(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).string();
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The file as a URI that tells SQLite nothing will change it while it is open, so a store in a
// folder it cannot write (where it could not make the log's index beside it) still reads.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const unsigned char c : SqlitePath(path)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Runs a statement that yields at most one integer, such as a PRAGMA query.
int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    out = 0;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(statement, 0);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0)) {
            out = reinterpret_cast<const char*>(text);
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Picks a name beside `file` that no earlier move has taken, so no set-aside store is ever overwritten.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".corrupt-" + LocalStamp());
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 2;
         std::filesystem::exists(candidate, error) || std::filesystem::exists(WithSuffix(candidate, "-wal"), error);
         ++n) {
        candidate = WithSuffix(base, "-" + std::to_string(n));
    }
    return candidate;
}

// Where the file went.
Expected<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) return SourceError{file.string(), 0, error.message()};
    // A left-over write-ahead log would otherwise be replayed into the fresh store.
    for (std::string_view companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(file, companion);
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, WithSuffix(aside, companion), error);
            if (error) std::filesystem::remove(from, error);
        }
    }
    return aside;
}

}  // namespace

std::string_view PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "int";
}

std::optional<PrefType> ParsePrefType(std::string_view name) {
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "string") return PrefType::String;
    return std::nullopt;
}

PreferencesStore::PreferencesStore(std::filesystem::path file, LogFn log)
    : file(std::move(file)), logFn(std::move(log)) {}

PreferencesStore::~PreferencesStore() { Detach(); }

std::unique_ptr<PreferencesStore> PreferencesStore::OpenInMemory() {
    return std::unique_ptr<PreferencesStore>(new PreferencesStore({}, {}));
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::filesystem::path& file, LogFn log) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(file, std::move(log)));
    const std::string thisRunOnly = "; changes to preferences hold for this run only";

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        store->lastProblem = "cannot create its folder (" + error.message() + ")";
        store->Log("PreferencesStore: cannot create the folder of " + Quoted(file) + " (" + error.message() + ")" +
                   thisRunOnly);
        return store;
    }

    const FolderLock lock(file.parent_path());
    // A missing or empty file becomes a new store, built whole beside it and moved into place.
    const auto createIfMissing = [&] {
        std::error_code e;
        const bool missing = !std::filesystem::exists(file, e) && !e;
        const bool empty =
            !missing && std::filesystem::is_regular_file(file, e) && std::filesystem::file_size(file, e) == 0 && !e;
        if (!missing && !empty) return true;
        const auto created = store->CreateInPlace();
        if (created) return true;
        const std::string& why = created.error().message;
        store->lastProblem = "cannot create it (" + why + ")";
        store->Log("PreferencesStore: cannot create " + Quoted(file) + " (" + why + ")" + thisRunOnly);
        return false;
    };
    if (!createIfMissing()) return store;
    Outcome attached = store->Attach();
    if (attached.result == AttachResult::NotAStore) {
        store->Detach();
        const auto aside = MoveAside(file);
        if (!aside) {
            store->Log("PreferencesStore: " + Quoted(file) + " is not a usable store (" + attached.reason +
                       ") and could not be moved aside (" + aside.error().message + ")" + thisRunOnly);
            return store;
        }
        store->Log("PreferencesStore: " + Quoted(file) + " is not a usable store (" + attached.reason +
                   "); moved it to " + Quoted(*aside) + " and started an empty store");
        if (!createIfMissing()) return store;
        attached = store->Attach();
    }
    if (attached.result == AttachResult::ReadOnly) {
        // The values were read; writes fail as they would on any store that cannot be saved.
        store->Detach();
        store->lastProblem = "it is read-only (its folder cannot be written)";
        store->Log("PreferencesStore: " + Quoted(file) +
                   " is read-only (its folder cannot be written): its values are " + "shown" + thisRunOnly);
        return store;
    }
    if (attached.result != AttachResult::Attached) {
        // Whatever was read before the failure stays readable; only the file is out of reach.
        const std::string& reason = attached.reason;
        store->Detach();
        store->lastProblem = "cannot open it (" + reason + ")";
        store->Log("PreferencesStore: cannot open " + Quoted(file) + " (" + reason + ")" + thisRunOnly);
        return store;
    }
    store->StartCheckpointer();
    return store;
}

// Builds an empty store under a name of its own beside the file, then renames it into place:
// the file is either absent (or empty) or a complete store, never half made. The caller holds
// the folder's lock, so any such file left beside the store is from a creator that was killed.
Expected<void> PreferencesStore::CreateInPlace() {
    const auto fault = [&](std::string why) { return SourceError{file.string(), 0, std::move(why)}; };
    const std::string prefix = file.filename().string() + ".new-";
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
    const std::filesystem::path building = WithSuffix(file, ".new-" + std::to_string(::getpid()));
    const auto discard = [&] {
        std::error_code ignored;
        for (std::string_view companion : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(WithSuffix(building, companion), ignored);
    };
    discard();

    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(SqlitePath(building).c_str(), &fresh,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string journalMode;
    if (rc == SQLITE_OK) rc = QueryText(fresh, "PRAGMA journal_mode = WAL", journalMode);
    if (rc == SQLITE_OK && journalMode != "wal") {
        sqlite3_close_v2(fresh);
        discard();
        return fault("cannot use a write-ahead log (journal mode " + journalMode + ")");
    }
    if (rc == SQLITE_OK) {
        const std::string script = std::string("BEGIN IMMEDIATE;") + kCreateSql +
                                   "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = sqlite3_exec(fresh, script.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        std::string why = fresh ? sqlite3_errmsg(fresh) : sqlite3_errstr(rc);
        sqlite3_close_v2(fresh);
        discard();
        return fault(std::move(why));
    }
    // The last connection's close copies the log into the file and syncs it.
    if ((rc = sqlite3_close(fresh)) != SQLITE_OK) {
        sqlite3_close_v2(fresh);
        discard();
        return fault(sqlite3_errstr(rc));
    }
    std::filesystem::rename(building, file, error);
    if (error) {
        discard();
        return fault(error.message());
    }
    // The new name reaches the disk too, so a power loss cannot take the store back.
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

PreferencesStore::Outcome PreferencesStore::Attach() {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (exists && std::filesystem::is_directory(file, error))
        return {AttachResult::Unavailable, "a folder has that name"};
    const bool empty = exists && std::filesystem::is_regular_file(file, error) &&
                       std::filesystem::file_size(file, error) == 0 && !error;
    bool fresh = true;
    if (exists && !empty) {
        const Outcome probed = Probe();
        if (probed.result != AttachResult::Attached) return probed;
        fresh = probed.fresh;
    }

    const auto fail = [&](int code) {
        return Outcome{IsNotAStoreCode(code) ? AttachResult::NotAStore : AttachResult::Unavailable,
                       db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    };
    // The store is used from the game thread only, so SQLite's own mutexes would buy nothing.
    int rc = sqlite3_open_v2(SqlitePath(file).c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    // The `prefs` tool may briefly hold the file; waiting a moment beats calling the store broken.
    sqlite3_busy_timeout(db, 2000);

    // WAL with synchronous=NORMAL: a commit is in the log (in the operating system's hands) before
    // the write returns, so it survives the process being killed at any moment; only a power loss
    // can drop the last few commits, and it never leaves the file inconsistent. That is the trade
    // the game wants: writes in microseconds instead of an fsync each.
    std::string journalMode;
    if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", journalMode)) != SQLITE_OK) return fail(rc);
    if (journalMode != "wal")
        return {AttachResult::Unavailable, "cannot use a write-ahead log (journal mode " + journalMode + ")"};
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }

    if (fresh) {
        // A database without any schema (made by another tool, say) gets ours. The test and the
        // creation are one transaction, so nothing written in between can be mistaken or lost.
        if ((rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        std::int64_t applicationId = 0, objectCount = 0;
        if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) == SQLITE_OK)
            rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objectCount);
        if (rc == SQLITE_OK && applicationId == 0 && objectCount == 0) {
            const std::string script = std::string(kCreateSql) +
                                       "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                       ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
            rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
        } else if (rc == SQLITE_OK && applicationId != kApplicationId) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {AttachResult::NotAStore, "a database of another program"};
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Outcome failed = fail(rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }

    for (auto [statement, sql] : {std::pair{&upsertStatement, kUpsertSql}, std::pair{&deleteStatement, kDeleteSql},
                                  std::pair{&deleteAllStatement, kDeleteAllSql}}) {
        if ((rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
    }
    // Commits only append to the log; the checkpoint thread copies it into the database.
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
    sqlite3_wal_hook(db, &PreferencesStore::OnWalCommit, this);
    return {};
}

// Everything that decides whether the file is a store happens on a read-only connection: closing
// a read-write one would checkpoint or delete the write-ahead log, and a file that is about to be
// set aside for inspection should be set aside exactly as it was found.
PreferencesStore::Outcome PreferencesStore::Probe() {
    Outcome probed = ProbeOnce(false);
    // A process killed in the middle of a write can leave a journal that only a writable
    // connection may roll back (or a log that needs recovering); let one do that, then look again.
    if (probed.result == AttachResult::Unavailable &&
        (probed.code == SQLITE_READONLY_ROLLBACK || probed.code == SQLITE_READONLY_RECOVERY ||
         probed.code == SQLITE_READONLY_CANTINIT)) {
        sqlite3* writer = nullptr;
        if (sqlite3_open_v2(SqlitePath(file).c_str(), &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(writer, 2000);
            sqlite3_exec(writer, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(writer);
        probed = ProbeOnce(false);
    }
    // In a folder it cannot write, SQLite cannot make the log's index it reads through. With no
    // log waiting to be copied in, the file alone holds every value and can be read as it is.
    std::error_code error;
    const std::filesystem::path log = WithSuffix(file, "-wal");
    const bool logWaiting = std::filesystem::exists(log, error) && std::filesystem::file_size(log, error) > 0;
    if (probed.result == AttachResult::Unavailable && !logWaiting &&
        (probed.code == SQLITE_READONLY_DIRECTORY || probed.code == SQLITE_READONLY_CANTINIT ||
         probed.code == SQLITE_READONLY_RECOVERY)) {
        probed = ProbeOnce(true);
        if (probed.result == AttachResult::Attached) probed.result = AttachResult::ReadOnly;
    }
    return probed;
}

PreferencesStore::Outcome PreferencesStore::ProbeOnce(bool immutable) {
    sqlite3* probe = nullptr;
    const auto close = [&] {
        if (probe) sqlite3_exec(probe, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(probe);
    };
    const auto fail = [&](int rc) {
        Outcome failed{IsNotAStoreCode(rc) ? AttachResult::NotAStore : AttachResult::Unavailable,
                       OneLine(probe ? sqlite3_errmsg(probe) : sqlite3_errstr(rc)), false, rc};
        close();
        return failed;
    };
    const auto reject = [&](std::string why) {
        close();
        return Outcome{AttachResult::NotAStore, std::move(why)};
    };

    int rc = immutable ? sqlite3_open_v2(ImmutableUri(file).c_str(), &probe,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                       : sqlite3_open_v2(SqlitePath(file).c_str(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                         nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(probe, 1);
    sqlite3_busy_timeout(probe, 2000);

    // One read transaction for every look at the file: a store being created by another process
    // is seen either before or after, never half made.
    if ((rc = sqlite3_exec(probe, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    std::int64_t applicationId = 0;
    std::int64_t objectCount = 0;
    if ((rc = QueryInt(probe, "PRAGMA application_id", applicationId)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryInt(probe, "SELECT count(*) FROM sqlite_schema", objectCount)) != SQLITE_OK) return fail(rc);
    if (applicationId == 0 && objectCount == 0) {
        close();
        return Outcome{AttachResult::Attached, {}, true};
    }
    if (applicationId != kApplicationId) return reject("a database of another program");

    std::string check;
    if ((rc = QueryText(probe, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        constexpr std::string_view kBanner = "*** in database main ***";
        if (check.starts_with(kBanner)) check.erase(0, kBanner.size());
        return reject("damaged: " + OneLine(check));
    }

    std::int64_t version = 0;
    if ((rc = QueryInt(probe, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);
    if (version != kSchemaVersion) return reject("unknown store version " + std::to_string(version));

    Cache loaded;
    Outcome read = Load(probe, loaded);
    close();
    if (read.result == AttachResult::Attached) cache = std::move(loaded);
    return read;
}

PreferencesStore::Outcome PreferencesStore::Load(sqlite3* source, Cache& loaded) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(source, kSelectAllSql, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A missing table or column fails here with a plain error: the schema is not ours.
        return {
            (rc & 0xFF) == SQLITE_ERROR || IsNotAStoreCode(rc) ? AttachResult::NotAStore : AttachResult::Unavailable,
            sqlite3_errmsg(source)};
    }
    Outcome result;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        const std::int64_t type = sqlite3_column_int64(select, 1);
        const std::string_view kind = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
        const std::int64_t number = kind == "integer" ? sqlite3_column_int64(select, 2) : 0;
        // The table's CHECK already rules these out; a row that breaks it was written with checks off.
        if (type == 0 && kind == "integer" && number >= INT32_MIN && number <= INT32_MAX) {
            loaded.insert_or_assign(std::move(key), PrefValue(static_cast<std::int32_t>(number)));
        } else if (type == 1 && kind == "integer" && number >= 0 && number <= std::int64_t{UINT32_MAX}) {
            loaded.insert_or_assign(std::move(key),
                                    PrefValue(std::bit_cast<float>(static_cast<std::uint32_t>(number))));
        } else if (type == 2 && kind == "text") {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 2));
            loaded.insert_or_assign(std::move(key), PrefValue(std::string(text ? text : "", size)));
        } else {
            result = {AttachResult::NotAStore, "the value of key '" + key + "' does not match its type"};
            break;
        }
    }
    if (result.result == AttachResult::Attached && rc != SQLITE_DONE)
        result = {IsNotAStoreCode(rc) ? AttachResult::NotAStore : AttachResult::Unavailable, sqlite3_errmsg(source)};
    sqlite3_finalize(select);
    return result;
}

void PreferencesStore::Detach() {
    StopCheckpointer();
    for (sqlite3_stmt** statement : {&upsertStatement, &deleteStatement, &deleteAllStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = cache.find(key);
    if (found == cache.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : fallback;
}

float PreferencesStore::GetFloat(std::string_view key, float fallback) const {
    const auto found = cache.find(key);
    if (found == cache.end()) return fallback;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = cache.find(key);
    if (found != cache.end()) {
        if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
    }
    return std::string(fallback);
}

bool PreferencesStore::HasKey(std::string_view key) const { return cache.find(key) != cache.end(); }

std::optional<PrefType> PreferencesStore::TypeOf(std::string_view key) const {
    const auto found = cache.find(key);
    if (found == cache.end()) return std::nullopt;
    return static_cast<PrefType>(found->second.index());
}

bool PreferencesStore::SetInt(std::string_view key, std::int32_t value) { return Set(key, PrefValue(value)); }

bool PreferencesStore::SetFloat(std::string_view key, float value) { return Set(key, PrefValue(value)); }

bool PreferencesStore::SetString(std::string_view key, std::string_view value) {
    return Set(key, PrefValue(std::string(value)));
}

bool PreferencesStore::Set(std::string_view key, PrefValue value) {
    bool saved = false;
    if (upsertStatement) {
        BindText(upsertStatement, 1, key);
        sqlite3_bind_int(upsertStatement, 2, static_cast<int>(value.index()));
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(upsertStatement, 3, *number);
        } else if (const auto* real = std::get_if<float>(&value)) {
            sqlite3_bind_int64(upsertStatement, 3, std::bit_cast<std::uint32_t>(*real));
        } else {
            BindText(upsertStatement, 3, std::get<std::string>(value));
        }
        saved = Written(Run(upsertStatement, key), "'" + std::string(key) + "'");
    }
    // The in-memory value stands even when the disk refused it, so the game plays on this run.
    const auto found = cache.find(key);
    if (found != cache.end()) {
        found->second = std::move(value);
    } else {
        cache.emplace(std::string(key), std::move(value));
    }
    return saved;
}

bool PreferencesStore::DeleteKey(std::string_view key) {
    bool saved = false;
    if (deleteStatement) {
        BindText(deleteStatement, 1, key);
        saved = Written(Run(deleteStatement, key), "the deletion of '" + std::string(key) + "'");
    }
    const auto found = cache.find(key);
    if (found != cache.end()) cache.erase(found);
    return saved;
}

bool PreferencesStore::DeleteAll() {
    const bool saved = deleteAllStatement && Written(Run(deleteAllStatement, {}), "the deletion of every key");
    cache.clear();
    return saved;
}

bool PreferencesStore::Run(sqlite3_stmt* statement, std::string_view key) {
    // After a failure inside a transaction SQLite may have rolled it back already; a further
    // write would then commit on its own, half of what belongs together.
    const bool refused = (transactionDepth > 0 && transactionFailed) || (writeHook && !writeHook(key));
    writeRefused = refused;
    const int rc = refused ? SQLITE_FULL : sqlite3_step(statement);
    // Clearing the bindings drops the pointers into the caller's buffers before they go away.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE && transactionDepth > 0) transactionFailed = true;
    return rc == SQLITE_DONE;
}

void PreferencesStore::BeginTransaction() {
    if (transactionDepth++ > 0) return;
    transactionFailed = false;
    if (db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) transactionFailed = true;
}

bool PreferencesStore::CommitTransaction() {
    if (transactionDepth == 0 || --transactionDepth > 0) return !transactionFailed;
    if (!db) return false;
    writeRefused = false;
    if (!transactionFailed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    const bool began = !sqlite3_get_autocommit(db);
    Written(false, "changes that belong together");
    if (began) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionFailed = false;
    return false;
}

bool PreferencesStore::Written(bool ok, const std::string& what) {
    if (ok) {
        lastProblem.clear();
        return true;
    }
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    const int error = sqlite3_system_errno(db);
    const bool full = writeRefused || code == SQLITE_FULL || error == ENOSPC || error == EFBIG || error == EDQUOT;
    lastProblem = full ? std::string("the disk is full") : OneLine(sqlite3_errmsg(db));
    // A filling disk fails one write after another (and may let small ones through between
    // them); the player is told once a run. What the file held before stays as it was.
    if (!reportedWriteFailure)
        Log("PreferencesStore: could not save " + what + " to " + Quoted(file) + " (" + lastProblem +
            "); changes that cannot be saved hold for this run only");
    reportedWriteFailure = true;
    return false;
}

void PreferencesStore::LimitPages(int pages) {
    if (!db) return;
    const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

int PreferencesStore::OnWalCommit(void* self, sqlite3* connection, const char*, int pages) {
    if (pages < kCheckpointPages) return SQLITE_OK;
#ifdef __EMSCRIPTEN__
    // The page has no threads: the log is copied on the writer's own connection, after the commit.
    (void)self;
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
#else
    (void)connection;
#endif
    auto* store = static_cast<PreferencesStore*>(self);
    {
        std::lock_guard lock(store->checkpointMutex);
        store->checkpointDue = true;
    }
    store->checkpointWake.notify_one();
    return SQLITE_OK;
}

void PreferencesStore::StartCheckpointer() {
#ifdef __EMSCRIPTEN__
    return;  // see OnWalCommit
#endif
    if (!db || checkpointer.joinable()) return;
    checkpointStop = false;
    checkpointDue = false;
    checkpointer = std::thread([this] { CheckpointLoop(); });
}

void PreferencesStore::StopCheckpointer() {
    if (!checkpointer.joinable()) return;
    {
        std::lock_guard lock(checkpointMutex);
        checkpointStop = true;
    }
    checkpointWake.notify_one();
    checkpointer.join();
}

// A connection of its own copies the log into the database while the game goes on writing;
// a passive checkpoint never waits for the writer, and the writer never waits for it.
void PreferencesStore::CheckpointLoop() {
    sqlite3* connection = nullptr;
    std::unique_lock lock(checkpointMutex);
    for (;;) {
        checkpointWake.wait(lock, [this] { return checkpointDue || checkpointStop; });
        if (checkpointStop) break;
        checkpointDue = false;
        lock.unlock();
        if (!connection && sqlite3_open_v2(SqlitePath(file).c_str(), &connection,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(connection);
            connection = nullptr;
        }
        if (connection) sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(connection);
}

void PreferencesStore::Log(const std::string& line) const {
    if (logFn) logFn(line);
}

std::vector<PrefEntry> PreferencesStore::List() const {
    std::vector<PrefEntry> entries;
    entries.reserve(cache.size());
    for (const auto& [key, value] : cache) {
        entries.push_back(PrefEntry{key, static_cast<PrefType>(value.index()), value});
    }
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

const std::filesystem::path& PreferencesStore::File() const { return file; }

bool PreferencesStore::IsPersistent() const { return db != nullptr; }

}  // namespace quill
