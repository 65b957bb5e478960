#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Expected.h"

namespace quill {

// A JSON value that remembers the line it was written on, so that whoever interprets a scene
// file can point at the exact line of a wrong value long after parsing has finished.
class JsonNode {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };
    struct Member;

    Kind kind = Kind::Null;
    int line = 0;  // 1-based line of the value's first character
    bool boolean = false;
    std::int64_t integer = 0;     // Int
    double number = 0;            // Float (Int keeps it too, so AsNumber never has to branch)
    std::string text;             // String
    std::vector<JsonNode> items;  // Array
    std::vector<Member> members;  // Object, in file order; keys are unique

    const JsonNode* Find(std::string_view key) const;
    const Member* FindMember(std::string_view key) const;

    bool IsNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    double AsNumber() const;

    // "null", "bool", "integer", "number", "string", "array" or "object", for messages such as
    // "expected a string, found an array".
    std::string_view KindName() const;

    // The plain value without lines, for code that wants nlohmann's conveniences (and for dumps).
    nlohmann::json ToJson() const;
};

struct JsonNode::Member {
    std::string key;
    int keyLine = 0;
    JsonNode value;
};

// Parses JSON with `//` and `/* */` comments. A syntax error, a duplicate key (reported at the
// second one) or nesting deeper than 512 levels is a SourceError at the offending line.
ParseResult<JsonNode> ParseJsonText(std::string_view text, std::string fileName);

// The same through nlohmann's lexer, character by character: what ParseJsonText falls back to
// for anything out of the ordinary, and the one that words the faults.
ParseResult<JsonNode> ParseJsonTextThorough(std::string_view text, std::string fileName);

// As ParseJsonText, naming the file in errors; a file that cannot be read is an error on line 0.
ParseResult<JsonNode> ParseJsonFile(const std::filesystem::path& file);

}  // namespace quill
