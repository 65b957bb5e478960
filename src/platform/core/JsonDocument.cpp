#include "platform/core/JsonDocument.h"
#include "platform/core/SourceFile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace quill {

// Where a document's nodes, lists and texts live: large blocks handed out front to back and
// given back all at once when the document goes.
class JsonStorage {
public:
    static JsonStorage& Of(JsonDocument& document) { return *document.storage_; }

    // Keeps the text being read, so that its strings without escapes can be views of it.
    std::string_view Keep(std::string text) {
        source_ = std::move(text);
        return source_;
    }

    // Storage holding a copy of the tree under `root` in one block of just its size; `root`
    // then points into the copy.
    static std::unique_ptr<JsonStorage> Compacted(JsonNode& root) {
        auto storage = std::make_unique<JsonStorage>();
        storage->NewBlock(Measure(root), /*exact=*/true);
        storage->CopyLists(root);
        return storage;
    }

    std::string_view Text(std::string_view text) {
        if (text.empty()) return {};
        char* at = static_cast<char*>(Allocate<1>(text.size()));
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    template <class T>
    JsonNode::List<T> Copy(const T* first, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count == 0) return {};
        T* at = static_cast<T*>(Allocate<alignof(T)>(count * sizeof(T)));
        std::memcpy(static_cast<void*>(at), first, count * sizeof(T));
        return {at, static_cast<std::uint32_t>(count)};
    }

private:
    // Bytes a copy of the tree takes, texts rounded up as the lists after them may need.
    static std::size_t Measure(const JsonNode& node) {
        auto rounded = [](std::size_t bytes) { return (bytes + alignof(JsonNode) - 1) & ~(alignof(JsonNode) - 1); };
        std::size_t bytes = rounded(node.text.size()) + node.items.size() * sizeof(JsonNode) +
                            node.members.size() * sizeof(JsonNode::Member);
        for (const JsonNode& item : node.items) bytes += Measure(item);
        for (const JsonNode::Member& member : node.members) bytes += rounded(member.key.size()) + Measure(member.value);
        return bytes;
    }

    // Points the node's texts and lists at copies in this storage, then does the same below.
    void CopyLists(JsonNode& node) {
        node.text = Text(node.text);
        node.items = Copy(node.items.data(), node.items.size());
        node.members = Copy(node.members.data(), node.members.size());
        for (const JsonNode& item : node.items) CopyLists(const_cast<JsonNode&>(item));
        for (const JsonNode::Member& member : node.members) {
            auto& copy = const_cast<JsonNode::Member&>(member);
            copy.key = Text(copy.key);
            CopyLists(copy.value);
        }
    }

    template <std::size_t kAlign>
    void* Allocate(std::size_t bytes) {
        static_assert(std::has_single_bit(kAlign));
        auto pad = [](const std::byte* at) {
            return std::size_t(-reinterpret_cast<std::uintptr_t>(at)) & (kAlign - 1);
        };
        if (std::size_t(end_ - at_) < pad(at_) + bytes) [[unlikely]]
            NewBlock(bytes + kAlign);
        void* result = at_ + pad(at_);
        at_ += pad(at_) + bytes;
        return result;
    }

    void NewBlock(std::size_t atLeast, bool exact = false) {
        // Each block twice the last, so a large file takes a few dozen blocks at most and a
        // small one little more than it needs.
        const std::size_t size = exact ? atLeast : std::max(atLeast, nextBlock_);
        nextBlock_ = std::min<std::size_t>(nextBlock_ * 2, std::size_t(8) << 20);
        blocks_.emplace_back(new std::byte[size]);  // left unset: every byte is written before it is read
        at_ = blocks_.back().get();
        end_ = at_ + size;
    }

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* at_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextBlock_ = 2048;
    std::string source_;  // set by Keep; never changed after, so views of it hold
};

JsonDocument::JsonDocument() : storage_(std::make_unique<JsonStorage>()) {}
JsonDocument::JsonDocument(JsonDocument&& other) noexcept : JsonNode(other), storage_(std::move(other.storage_)) {
    static_cast<JsonNode&>(other) = JsonNode();
}
JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
    if (this != &other) {
        static_cast<JsonNode&>(*this) = other;
        storage_ = std::move(other.storage_);
        static_cast<JsonNode&>(other) = JsonNode();
    }
    return *this;
}
JsonDocument::~JsonDocument() = default;

void JsonDocument::Compact() { storage_ = JsonStorage::Compacted(*this); }

// The result points into this node's members, so it holds only as long as that list is not
// changed.
const JsonNode* JsonNode::Find(std::string_view key) const {
    const Member* member = FindMember(key);
    return member ? &member->value : nullptr;
}

// A linear search in file order. Both readers refuse duplicate keys, so in a parsed tree the first
// match is the sole one.
const JsonNode::Member* JsonNode::FindMember(std::string_view key) const {
    for (const Member& member : members) {
        if (member.key == key) return &member;
    }
    return nullptr;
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
        case Kind::String: return std::string(text);
        case Kind::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (const JsonNode& item : items) array.push_back(item.ToJson());
            return array;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (const Member& member : members) object[std::string(member.key)] = member.value.ToJson();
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
    // Copies share one counter, so a character must be consumed through one of them only;
    // advancing two copies over the same line break would count it twice.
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
    // Each step below looks for a known piece of nlohmann's wording and leaves the message alone
    // when it is not found, so unfamiliar wording passes through rather than being lost.
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        std::size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    if (message.rfind("parse error", 0) == 0) {
        std::size_t colon = message.find(": ");
        if (colon != std::string::npos) message.erase(0, colon + 2);
    }
    // A string left open shows up in two ways: the text ends inside it, or the lexer meets a raw
    // line break there. Both get the same message.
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
            // nlohmann spells a line break it has read as the eight characters "<U+000A>". A shown
            // text of "1<U+000A>  x" becomes "x": everything through the last break goes, then the
            // leading blanks.
            std::size_t lineBreak = shown.rfind("<U+000A>");
            if (lineBreak != std::string::npos) shown.erase(0, lineBreak + 8);
            shown.erase(0, shown.find_first_not_of(" \t"));
            message.replace(from, to - from, shown);
        }
    }
    const std::string_view whilePrefix = "syntax error while parsing ";
    // Turns "syntax error while parsing object - unexpected ..." into "syntax error in object:
    // unexpected ..."; the 3 skips the " - " separator.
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
        // Replaced only at the very end of the message, where the expected token stands, so the
        // same words quoted earlier are not touched.
        std::size_t at = message.find(alone);
        if (at != std::string::npos && at + alone.size() == message.size()) message.replace(at, alone.size(), both);
    }
    return message;
}

class JsonTreeBuilder {
public:
    using json = nlohmann::json;

    JsonTreeBuilder(std::string_view text, std::string fileName, const LineCounter& counter, JsonStorage& storage)
        : text(text), fileName(std::move(fileName)), counter(counter), storage(storage) {}

    bool null() { return Add(Leaf(JsonNode::Kind::Null)); }
    bool boolean(bool value) {
        JsonNode node = Leaf(JsonNode::Kind::Bool);
        node.boolean = value;
        return Add(std::move(node));
    }
    bool number_integer(json::number_integer_t value) {
        JsonNode node = Leaf(JsonNode::Kind::Int);
        node.integer = value;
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
        node.text = storage.Text(value);
        return Add(std::move(node));
    }
    bool binary(json::binary_t&) { return Fail(counter.lastLine, "binary values are not JSON text"); }

    bool start_object(std::size_t) { return Open(JsonNode::Kind::Object); }
    bool start_array(std::size_t) { return Open(JsonNode::Kind::Array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& value) {
        Frame& frame = open.back();
        for (const JsonNode::Member& earlier : frame.members) {
            if (earlier.key != value) continue;
            return Fail(counter.lastLine, "duplicate key \"" + value + "\" (first given on line " +
                                              std::to_string(earlier.keyLine) + ")");
        }
        frame.pendingKey = std::move(value);
        frame.pendingKeyLine = counter.lastLine;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // Uses the reported position rather than the counter, so the line is that of the character
        // where the parser stopped.
        return Fail(LineOfByte(position), ReadableMessage(ex.what()));
    }

    std::optional<JsonNode> root;
    std::optional<SourceError> error;

private:
    struct Frame {
        JsonNode node;
        std::vector<JsonNode> items;
        std::vector<JsonNode::Member> members;
        std::string pendingKey;
        int pendingKeyLine = 0;
    };

    JsonNode Leaf(JsonNode::Kind kind) const {
        JsonNode node;
        node.kind = kind;
        // Events arrive right after their token is read, so this is the token's line; for a
        // container it is the line of the opening bracket.
        node.line = counter.lastLine;
        return node;
    }

    bool Open(JsonNode::Kind kind) {
        if (open.size() >= kMaxDepth) {
            return Fail(counter.lastLine, "values nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        open.push_back(Frame{Leaf(kind), {}, {}, {}, 0});
        return true;
    }

    bool Close() {
        Frame& frame = open.back();
        JsonNode node = frame.node;
        node.items = storage.Copy(frame.items.data(), frame.items.size());
        node.members = storage.Copy(frame.members.data(), frame.members.size());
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
            parent.items.push_back(node);
        } else {
            parent.members.push_back(JsonNode::Member{storage.Text(parent.pendingKey), parent.pendingKeyLine, node});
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
    JsonStorage& storage;
    // Outermost container first; the last one receives the next value.
    std::vector<Frame> open;
};

}  // namespace

namespace {

// A reader for the common case, several times quicker than going through nlohmann's lexer: it
// builds the same tree, with the same lines, for well-formed text. Anything it does not handle
// itself (a fault of any kind, a \u escape, a byte-order mark, a number at the edge of its
// range, deep nesting) makes it give up, and the thorough reader reads the text instead, so
// faults are reported the one way.
class QuickReader {
    // Below the thorough reader's limit of 512, so text nested 257 to 512 deep is still read, just
    // by the slower path.
    static constexpr int kMaxQuickDepth = 256;

public:
    // The per-depth lists exist up front: a list must not move while a shallower level holds it.
    // With `borrow`, a string without escapes is a view of `text`, which the storage keeps.
    QuickReader(std::string_view text, JsonStorage& storage, bool borrow)
        : storage_(storage),
          borrow_(borrow),
          p_(text.data()),
          end_(text.data() + text.size()),
          itemStacks_(kMaxQuickDepth + 2),
          memberStacks_(kMaxQuickDepth + 2) {}

    // On false the root may be partly filled and must be thrown away. After the value only blanks
    // and comments may follow, so "1 2" is refused.
    bool Read(JsonNode& root) {
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") return false;
        if (!SkipSpace() || !Value(root, 0) || !SkipSpace()) return false;
        return p_ == end_;
    }

private:
    // Spaces, line breaks and comments; false on a comment that does not end.
    bool SkipSpace() {
        while (p_ != end_) {
            const char c = *p_;
            if (c == ' ') {
                SkipBlanks();
            } else if (c == '\n') {
                ++line_;
                ++p_;
            } else if (c == '\t' || c == '\r') {
                ++p_;
            } else if (c == '/') {
                if (end_ - p_ < 2) return false;
                if (p_[1] == '/') {
                    p_ += 2;
                    while (p_ != end_ && *p_ != '\n') ++p_;
                } else if (p_[1] == '*') {
                    p_ += 2;
                    for (;;) {
                        if (p_ == end_) return false;
                        if (*p_ == '*' && end_ - p_ >= 2 && p_[1] == '/') {
                            p_ += 2;
                            break;
                        }
                        if (*p_ == '\n') ++line_;
                        ++p_;
                    }
                } else {
                    return false;
                }
            } else {
                return true;
            }
        }
        return true;
    }

    // A run of spaces (most of a scene file is indentation), eight at a time.
    void SkipBlanks() {
        if constexpr (std::endian::native == std::endian::little) {
            while (end_ - p_ >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p_, 8);
                word ^= 0x2020202020202020ull;
                if (word != 0) {
                    p_ += std::countr_zero(word) / 8;
                    return;
                }
                p_ += 8;
            }
        }
        while (p_ != end_ && *p_ == ' ') ++p_;
    }

    // Expects blanks to be skipped already, so line_ is the line the value starts on. The root is
    // read at depth 0, and a container raises the depth by one for itself and its contents.
    bool Value(JsonNode& out, int depth) {
        if (p_ == end_) return false;
        out.line = line_;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': out.kind = JsonNode::Kind::String; return String(out.text);
            case 't': out.kind = JsonNode::Kind::Bool, out.boolean = true; return Word("true");
            case 'f': out.kind = JsonNode::Kind::Bool, out.boolean = false; return Word("false");
            case 'n': out.kind = JsonNode::Kind::Null; return Word("null");
            default: return Number(out);
        }
    }

    // Does not look at what follows the word: "truex" passes here, but the caller then finds
    // neither a separator, a closing bracket nor the end of the text, and gives up.
    bool Word(std::string_view word) {
        if (std::size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    bool Number(JsonNode& out) {
        // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
        const char* start = p_;
        const char* q = p_;
        if (q != end_ && *q == '-') ++q;
        if (q == end_ || *q < '0' || *q > '9') return false;
        const char* digits = q;
        if (*q == '0')
            ++q;
        else
            while (q != end_ && *q >= '0' && *q <= '9') ++q;
        const std::size_t integerDigits = std::size_t(q - digits);
        bool integral = true;
        if (q != end_ && *q == '.') {
            integral = false;
            ++q;
            if (q == end_ || *q < '0' || *q > '9') return false;
            while (q != end_ && *q >= '0' && *q <= '9') ++q;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            integral = false;
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || *q < '0' || *q > '9') return false;
            while (q != end_ && *q >= '0' && *q <= '9') ++q;
        }
        // What follows a number must end it; a digit run that is too long is the thorough reader's.
        if (q != end_ &&
            !(*q == ',' || *q == ']' || *q == '}' || *q == ' ' || *q == '\n' || *q == '\t' || *q == '\r' || *q == '/'))
            return false;
        if (integral) {
            if (integerDigits > 18) return false;
            std::int64_t value = 0;
            const auto [at, fault] = std::from_chars(start, q, value);
            if (fault != std::errc() || at != q) return false;
            out.kind = JsonNode::Kind::Int;
            out.integer = value;
        } else {
            double value = 0;
            const auto [at, fault] = std::from_chars(start, q, value);
            if (fault != std::errc() || at != q || !std::isfinite(value)) return false;
            out.kind = JsonNode::Kind::Float;
            out.number = value;
        }
        p_ = q;
        return true;
    }

    // A string on one line, with the short escapes; well-formed UTF-8 only. Its text goes into
    // the document's storage.
    bool String(std::string_view& text) {
        ++p_;
        const char* run = p_;
        std::string& out = escaped_;
        out.clear();
        bool escapes = false;
        while (p_ != end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (escapes) {
                    out.append(run, p_);
                    text = storage_.Text(out);
                } else {
                    const std::string_view plain(run, std::size_t(p_ - run));
                    text = borrow_ ? plain : storage_.Text(plain);
                }
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                escapes = true;
                out.append(run, p_);
                if (end_ - p_ < 2) return false;
                switch (p_[1]) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    default: return false;
                }
                p_ += 2;
                run = p_;
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            if (!Utf8Sequence()) return false;
        }
        return false;
    }

    // One multi-byte UTF-8 character: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool Utf8Sequence() {
        auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        // Tests that the byte exists before reading it, so a character cut off at the end of the
        // text fails instead of reading past it.
        auto tail = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
            return end_ - p_ > i && byte(i) >= lo && byte(i) <= hi;
        };
        // The second byte carries the special limits: E0 needs at least A0 and F0 at least 90, or
        // a shorter form would exist; ED stops at 9F, before the surrogates at U+D800; F4 stops at
        // 8F, which ends at U+10FFFF. Lead bytes 80 to C1 and F5 to FF match no branch and leave
        // the length 0.
        const unsigned c = byte(0);
        int length = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = tail(1) ? 2 : 0;
        else if (c == 0xE0)
            length = tail(1, 0xA0) && tail(2) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            length = tail(1) && tail(2) ? 3 : 0;
        else if (c == 0xED)
            length = tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
        else if (c == 0xF0)
            length = tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            length = tail(1) && tail(2) && tail(3) ? 4 : 0;
        else if (c == 0xF4)
            length = tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
        if (length == 0) return false;
        p_ += length;
        return true;
    }

    bool Array(JsonNode& out, int depth) {
        if (depth > kMaxQuickDepth) return false;
        out.kind = JsonNode::Kind::Array;
        ++p_;
        // Items gather in a list kept for this depth, then move once into a list of their size.
        auto& items = Scratch(itemStacks_, depth);
        const std::size_t first = items.size();
        if (!SkipSpace()) return false;
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            items.push_back(kBlankNode);
            if (!Value(items.back(), depth) || !SkipSpace() || p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                if (!SkipSpace()) return false;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            break;
        }
        out.items = storage_.Copy(items.data() + first, items.size() - first);
        items.resize(first);
        return true;
    }

    bool Object(JsonNode& out, int depth) {
        if (depth > kMaxQuickDepth) return false;
        out.kind = JsonNode::Kind::Object;
        ++p_;
        auto& members = Scratch(memberStacks_, depth);
        const std::size_t first = members.size();
        if (!SkipSpace()) return false;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            members.push_back(kBlankMember);
            JsonNode::Member& m = members.back();
            m.keyLine = line_;
            if (!String(m.key)) return false;
            // A key given twice is a fault for the thorough reader to report.
            for (std::size_t i = first; i + 1 < members.size(); ++i)
                if (members[i].key == m.key) return false;
            if (!SkipSpace() || p_ == end_ || *p_ != ':') return false;
            ++p_;
            if (!SkipSpace() || !Value(members.back().value, depth) || !SkipSpace() || p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                if (!SkipSpace()) return false;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            break;
        }
        out.members = storage_.Copy(members.data() + first, members.size() - first);
        members.resize(first);
        return true;
    }

    // Copied in as a new entry: a plain copy of a few words, quicker than clearing one in place.
    static constexpr JsonNode kBlankNode{};
    static constexpr JsonNode::Member kBlankMember{};

    template <class T>
    static std::vector<T>& Scratch(std::vector<std::vector<T>>& stacks, int depth) {
        // The callers check the depth first, so the index runs from 1 to 256 and stays within the
        // lists made by the constructor.
        return stacks[std::size_t(depth)];
    }

    JsonStorage& storage_;
    const bool borrow_;
    const char* p_;
    const char* end_;
    int line_ = 1;
    std::string escaped_;
    std::vector<std::vector<JsonNode>> itemStacks_;
    std::vector<std::vector<JsonNode::Member>> memberStacks_;
};

}  // namespace

ParseResult<JsonDocument> ParseJsonText(std::string_view text, std::string fileName) {
    JsonDocument document;
    JsonNode root;
    if (QuickReader(text, JsonStorage::Of(document), /*borrow=*/false).Read(root)) {
        static_cast<JsonNode&>(document) = root;
        return document;
    }
    return ParseJsonTextThorough(text, std::move(fileName));
}

ParseResult<JsonDocument> ParseJsonTextThorough(std::string_view text, std::string fileName) {
    JsonDocument document;
    LineCounter counter;
    JsonTreeBuilder builder(text, fileName, counter, JsonStorage::Of(document));
    LineCountingIterator first(text.data(), &counter);
    LineCountingIterator last(text.data() + text.size(), &counter);
    const bool parsed = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                                                  /*strict=*/true, /*ignore_comments=*/true);
    if (!parsed || !builder.root) {
        if (builder.error) return *builder.error;
        return SourceError{std::move(fileName), counter.lastLine, "unreadable JSON"};
    }
    static_cast<JsonNode&>(document) = *builder.root;
    return document;
}

ParseResult<JsonDocument> ParseJsonFile(const std::filesystem::path& file) {
    auto text = ReadSourceFile(file);
    if (!text) return text.error();
    // The document keeps the file's text for its strings, instead of a copy of each.
    JsonDocument document;
    JsonStorage& storage = JsonStorage::Of(document);
    const std::string_view source = storage.Keep(std::move(*text));
    JsonNode root;
    if (QuickReader(source, storage, /*borrow=*/true).Read(root)) {
        static_cast<JsonNode&>(document) = root;
        return document;
    }
    return ParseJsonTextThorough(source, file.string());
}

}  // namespace quill
