#pragma once
// The preferences store as game code reads and writes it; absent keys read as 0, 0.0 and "".
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {
class PlayerPrefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The writes made while one of these lives land in the store together or not at all, so a
    // kill between them never leaves half of a change (a claim without its coins). Nested ones
    // join the outermost.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };
};
}  // namespace quill
