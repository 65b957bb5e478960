#include "platform/core/JsonDocument.h"
#include "platform/core/SourceFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace quill {

const JsonNode* JsonNode::Find(std::string_view key) const {
    const Member* member = FindMember(key);
    return member ? &member->value : nullptr;
}

const JsonNode::Member* JsonNode::FindMember(std::string_view key) const {
    for (const Member& member : members) {
        if (member.key == key) return &member;
    }
    return nullptr;
}

double JsonNode::AsNumber() const {
    if (kind == Kind::Int) return static_cast<double>(integer);
    return number;
}

std::string_view JsonNode::KindName() const {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "bool";
        case Kind::Int: return "integer";
        case Kind::Float: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "null";
}

nlohmann::json JsonNode::ToJson() const {
    switch (kind) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return boolean;
        case Kind::Int: return integer;
        case Kind::Float: return number;
        case Kind::String: return text;
        case Kind::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (const JsonNode& item : items) array.push_back(item.ToJson());
            return array;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (const Member& member : members) object[member.key] = member.value.ToJson();
            return object;
        }
    }
    return nullptr;
}

namespace {

// Deep enough for any scene; shallow enough that destroying or converting the tree, which
// recurses, cannot exhaust the stack on a hostile file.
constexpr std::size_t kMaxDepth = 512;

// Shared by the iterators nlohmann copies around, so the line survives those copies.
struct LineCounter {
    int nextLine = 1;  // line of the next character to be consumed
    int lastLine = 1;  // line of the character consumed most recently
};

// Counts lines as nlohmann consumes characters, so each SAX event can ask which line the lexer
// is on. A line break counts as part of the line it ends: the lexer reads one character past a
// number before giving it back, and when that character is a line break the number must still
// be reported on its own line.
class LineCountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator(const char* position, LineCounter* counter) : position(position), counter(counter) {}

    reference operator*() const { return *position; }
    LineCountingIterator& operator++() {
        counter->lastLine = counter->nextLine;
        if (*position == '\n') ++counter->nextLine;
        ++position;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return position == other.position; }

private:
    const char* position;
    LineCounter* counter;
};

// nlohmann's messages start with an exception id and its own position, which are noise next to
// our FILE:LINE; keep the part a person can act on.
std::string ReadableMessage(const std::string& what) {
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        std::size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    if (message.rfind("parse error", 0) == 0) {
        std::size_t colon = message.find(": ");
        if (colon != std::string::npos) message.erase(0, colon + 2);
    }
    if (message.find("missing closing quote") != std::string::npos ||
        message.find("U+000A (LF)") != std::string::npos) {
        return "unterminated string (a string must end on the line it starts)";
    }
    // What nlohmann last read can span earlier lines; only its last line helps at a line number.
    const std::string_view lastRead = "last read: '";
    std::size_t readAt = message.find(lastRead);
    if (readAt != std::string::npos) {
        std::size_t from = readAt + lastRead.size();
        std::size_t to = message.find('\'', from);
        if (to != std::string::npos) {
            std::string shown = message.substr(from, to - from);
            std::size_t lineBreak = shown.rfind("<U+000A>");
            if (lineBreak != std::string::npos) shown.erase(0, lineBreak + 8);
            shown.erase(0, shown.find_first_not_of(" \t"));
            message.replace(from, to - from, shown);
        }
    }
    const std::string_view whilePrefix = "syntax error while parsing ";
    if (message.rfind(whilePrefix, 0) == 0) {
        std::size_t dash = message.find(" - ", whilePrefix.size());
        if (dash != std::string::npos) {
            std::string context = message.substr(whilePrefix.size(), dash - whilePrefix.size());
            message = "syntax error in " + context + ": " + message.substr(dash + 3);
        }
    }
    // After a member or an item nlohmann names only the closing bracket, but a forgotten comma is
    // the usual cause, so name both.
    for (const auto& [alone, both] :
         {std::pair<std::string_view, std::string_view>{"; expected '}'", "; expected ',' or '}'"},
          std::pair<std::string_view, std::string_view>{"; expected ']'", "; expected ',' or ']'"}}) {
        std::size_t at = message.find(alone);
        if (at != std::string::npos && at + alone.size() == message.size()) message.replace(at, alone.size(), both);
    }
    return message;
}

class JsonTreeBuilder {
public:
    using json = nlohmann::json;

    JsonTreeBuilder(std::string_view text, std::string fileName, const LineCounter& counter)
        : text(text), fileName(std::move(fileName)), counter(counter) {}

    bool null() { return Add(Leaf(JsonNode::Kind::Null)); }
    bool boolean(bool value) {
        JsonNode node = Leaf(JsonNode::Kind::Bool);
        node.boolean = value;
        return Add(std::move(node));
    }
    bool number_integer(json::number_integer_t value) {
        JsonNode node = Leaf(JsonNode::Kind::Int);
        node.integer = value;
        node.number = static_cast<double>(value);
        return Add(std::move(node));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        if (value > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            JsonNode node = Leaf(JsonNode::Kind::Float);
            node.number = static_cast<double>(value);
            return Add(std::move(node));
        }
        return number_integer(static_cast<json::number_integer_t>(value));
    }
    bool number_float(json::number_float_t value, const json::string_t&) {
        JsonNode node = Leaf(JsonNode::Kind::Float);
        node.number = value;
        return Add(std::move(node));
    }
    bool string(json::string_t& value) {
        JsonNode node = Leaf(JsonNode::Kind::String);
        node.text = std::move(value);
        return Add(std::move(node));
    }
    bool binary(json::binary_t&) { return Fail(counter.lastLine, "binary values are not JSON text"); }

    bool start_object(std::size_t) { return Open(JsonNode::Kind::Object); }
    bool start_array(std::size_t) { return Open(JsonNode::Kind::Array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& value) {
        Frame& frame = open.back();
        if (const JsonNode::Member* earlier = frame.node.FindMember(value)) {
            return Fail(counter.lastLine, "duplicate key \"" + value + "\" (first given on line " +
                                              std::to_string(earlier->keyLine) + ")");
        }
        frame.pendingKey = std::move(value);
        frame.pendingKeyLine = counter.lastLine;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        return Fail(LineOfByte(position), ReadableMessage(ex.what()));
    }

    std::optional<JsonNode> root;
    std::optional<SourceError> error;

private:
    struct Frame {
        JsonNode node;
        std::string pendingKey;
        int pendingKeyLine = 0;
    };

    JsonNode Leaf(JsonNode::Kind kind) const {
        JsonNode node;
        node.kind = kind;
        node.line = counter.lastLine;
        return node;
    }

    bool Open(JsonNode::Kind kind) {
        if (open.size() >= kMaxDepth) {
            return Fail(counter.lastLine, "values nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        open.push_back(Frame{Leaf(kind), {}, 0});
        return true;
    }

    bool Close() {
        JsonNode node = std::move(open.back().node);
        open.pop_back();
        return Add(std::move(node));
    }

    bool Add(JsonNode node) {
        if (open.empty()) {
            root = std::move(node);
            return true;
        }
        Frame& parent = open.back();
        if (parent.node.kind == JsonNode::Kind::Array) {
            parent.node.items.push_back(std::move(node));
        } else {
            parent.node.members.push_back(
                JsonNode::Member{std::move(parent.pendingKey), parent.pendingKeyLine, std::move(node)});
        }
        return true;
    }

    bool Fail(int line, std::string message) {
        error = SourceError{fileName, line, std::move(message)};
        return false;
    }

    // nlohmann reports the count of characters read when it failed; the fault is the last of them.
    int LineOfByte(std::size_t position) const {
        std::size_t end = std::min(position, text.size());
        if (end > 0) --end;
        int line = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') ++line;
        }
        return line;
    }

    std::string_view text;
    std::string fileName;
    const LineCounter& counter;
    std::vector<Frame> open;
};

}  // namespace

ParseResult<JsonNode> ParseJsonText(std::string_view text, std::string fileName) {
    LineCounter counter;
    JsonTreeBuilder builder(text, fileName, counter);
    LineCountingIterator first(text.data(), &counter);
    LineCountingIterator last(text.data() + text.size(), &counter);
    const bool parsed = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                                                  /*strict=*/true, /*ignore_comments=*/true);
    if (!parsed || !builder.root) {
        if (builder.error) return *builder.error;
        return SourceError{std::move(fileName), counter.lastLine, "unreadable JSON"};
    }
    return std::move(*builder.root);
}

ParseResult<JsonNode> ParseJsonFile(const std::filesystem::path& file) {
    auto text = ReadSourceFile(file);
    if (!text) return text.error();
    return ParseJsonText(*text, file.string());
}

}  // namespace quill
