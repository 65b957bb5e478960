/*
 * Passes game code's preference calls to the current Platform's store and traces the writes. Reads
 * go straight through, while a write goes to the store first and to TraceWrite second. The store
 * is looked up afresh on each call, so a Platform with its prefs set must exist by then.
 */
#include "platform/services/PlayerPrefs.h"

#include <fmt/format.h>

#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {
namespace {
PreferencesStore& Store() { return *Platform::Current().prefs; }
void TraceWrite(std::string_view op, std::string_view key, std::string_view type, nlohmann::json value) {
    nlohmann::json fields{{"op", op}};
    // Empty parts are left out: deleting "coins" gives op and key, delete-all gives op alone.
    if (!key.empty()) fields["key"] = key;
    if (!type.empty()) fields["type"] = type;
    if (!value.is_null()) fields["value"] = std::move(value);
    Platform::Current().Trace("prefs", std::move(fields));
}
}  // namespace

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t fallback) { return Store().GetInt(key, fallback); }
float PlayerPrefs::GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
    // Traced whether or not the store could save it, since the value holds in memory for this run
    // either way.
    TraceWrite("set", key, "int", value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    TraceWrite("set", key, "float", value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
    TraceWrite("set", key, "string", std::string(value));
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
    TraceWrite("delete", key, {}, nullptr);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
    TraceWrite("delete-all", {}, {}, nullptr);
}
PlayerPrefs::Transaction::Transaction() { Store().BeginTransaction(); }
// Runs at scope exit, early returns and exceptions included, on the store current at that moment,
// so the Platform must not change in between.
PlayerPrefs::Transaction::~Transaction() { Store().CommitTransaction(); }
}  // namespace quill
