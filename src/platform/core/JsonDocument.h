#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Expected.h"

namespace quill {

class JsonStorage;

// A JSON value that remembers the line it was written on, so that whoever interprets a scene
// file can point at the exact line of a wrong value long after parsing has finished.
//
// A node is a view into the JsonDocument it came from: its texts and lists live in the
// document's storage, so a node (or a copy of one) is valid only while its document is. Nodes
// are small and have nothing to destroy, so a tree of tens of thousands of them is made with a
// handful of allocations and dropped at once.
class JsonNode {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Array, Object };
    struct Member;

    // A list of nodes or members laid out one after another in the document's storage.
    template <class T>
    class List {
    public:
        List() = default;
        List(const T* data, std::uint32_t size) : data_(data), size_(size) {}
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const T* begin() const { return data_; }
        const T* end() const { return data_ + size_; }
        const T* data() const { return data_; }
        const T& operator[](std::size_t i) const { return data_[i]; }
        const T& front() const { return data_[0]; }
        const T& back() const { return data_[size_ - 1]; }

    private:
        const T* data_ = nullptr;
        std::uint32_t size_ = 0;
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    int line = 0;  // 1-based line of the value's first character
    union {
        std::int64_t integer = 0;  // Int
        double number;             // Float; AsNumber gives either kind as a number
    };
    std::string_view text;  // String
    List<JsonNode> items;   // Array
    List<Member> members;   // Object, in file order; keys are unique

    const JsonNode* Find(std::string_view key) const;
    const Member* FindMember(std::string_view key) const;
    // The same for a key written in the code, compared in place a few bytes at a time.
    template <std::size_t N>
    const JsonNode* Find(const char (&key)[N]) const;

    bool IsNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    double AsNumber() const {
        return kind == Kind::Int ? static_cast<double>(integer) : kind == Kind::Float ? number : 0;
    }

    // "null", "bool", "integer", "number", "string", "array" or "object", for messages such as
    // "expected a string, found an array".
    std::string_view KindName() const;

    // The plain value without lines, for code that wants nlohmann's conveniences (and for dumps).
    nlohmann::json ToJson() const;
};

struct JsonNode::Member {
    std::string_view key;
    int keyLine = 0;
    JsonNode value;
};

// Whether a key is the given word, compared in place rather than through a call.
template <std::size_t N>
bool IsKey(std::string_view key, const char (&word)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}

template <std::size_t N>
const JsonNode* JsonNode::Find(const char (&key)[N]) const {
    for (const Member& member : members)
        if (IsKey(member.key, key)) return &member.value;
    return nullptr;
}

static_assert(std::is_trivially_destructible_v<JsonNode> && std::is_trivially_copyable_v<JsonNode::Member>);

// A parsed text: its root node, and the storage every node of the tree points into. Moving a
// document keeps its nodes where they are.
class JsonDocument : public JsonNode {
public:
    JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    // Moves the tree into one block of just its size, for a document kept for a long time: the
    // storage a parse grows leaves up to half of its last block unused, and a document read
    // from a file keeps the file's text.
    void Compact();

private:
    friend class JsonStorage;
    std::unique_ptr<JsonStorage> storage_;
};

// Parses JSON with `//` and `/* */` comments. A syntax error, a duplicate key (reported at the
// second one) or nesting deeper than 512 levels is a SourceError at the offending line.
ParseResult<JsonDocument> ParseJsonText(std::string_view text, std::string fileName);

// The same through nlohmann's lexer, character by character: what ParseJsonText falls back to
// for anything out of the ordinary, and the one that words the faults.
ParseResult<JsonDocument> ParseJsonTextThorough(std::string_view text, std::string fileName);

// As ParseJsonText, naming the file in errors; a file that cannot be read is an error on line 0.
ParseResult<JsonDocument> ParseJsonFile(const std::filesystem::path& file);

}  // namespace quill
