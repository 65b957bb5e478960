/*
 * Checks the tree that the JSON reader builds from text or from a file, and the errors it gives
 * instead. Values, keys and list items carry the line they came from, so many cases lay out their
 * text by line and compare numbers. A parse yields either a document or a SourceError with file,
 * line and message, and a test has to check which one it got before using it. The last test covers
 * Expected, the value-or-error type, by itself.
 */
#include "platform/core/JsonDocument.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace quill {
namespace {

// On a parse error this records a failure and returns an empty document, so the calling test runs
// on. Callers therefore use ASSERT on a size or pointer before they index or follow it.
JsonDocument ParseOk(std::string_view text) {
    ParseResult<JsonDocument> result = ParseJsonText(text, "scene.json");
    if (!result) ADD_FAILURE() << result.error().ToString();
    return result ? std::move(result).value() : JsonDocument{};
}

TEST(JsonDocumentTest, EveryValueKeyAndItemKnowsItsLine) {
    const JsonDocument root = ParseOk(
        "{\n"                                  // 1
        "  \"name\": \"Car\",\n"               // 2
        "  \"children\": [\n"                  // 3
        "    {\"name\": \"Wheel\"},\n"         // 4
        "    12,\n"                            // 5
        "    -3.5\n"                           // 6
        "  ],\n"                               // 7
        "  \"active\":\n"                      // 8
        "    false,\n"                         // 9
        "  \"nothing\": null, \"count\": 7\n"  // 10
        "}\n");
    EXPECT_EQ(root.line, 1);
    ASSERT_EQ(root.kind, JsonNode::Kind::Object);
    ASSERT_EQ(root.members.size(), 5u);
    EXPECT_EQ(root.members[0].key, "name");
    EXPECT_EQ(root.members[0].keyLine, 2);
    EXPECT_EQ(root.members[0].value.line, 2);

    const JsonNode* children = root.Find("children");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->line, 3);
    ASSERT_EQ(children->items.size(), 3u);
    EXPECT_EQ(children->items[0].line, 4);
    EXPECT_EQ(children->items[0].Find("name")->line, 4);
    EXPECT_EQ(children->items[1].line, 5);  // a number directly before a line break stays on its line
    EXPECT_EQ(children->items[2].line, 6);

    const JsonNode::Member* active = root.FindMember("active");
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->keyLine, 8);
    EXPECT_EQ(active->value.line, 9);
    // "nothing" holds null and is still a node with a line, while a key that is absent gives a
    // null pointer.
    EXPECT_EQ(root.Find("nothing")->line, 10);
    EXPECT_EQ(root.Find("count")->line, 10);
    EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST(JsonDocumentTest, NumberAtTheVeryEndAfterALineBreak) { EXPECT_EQ(ParseOk("\n\n42").line, 3); }

TEST(JsonDocumentTest, KeepsKindsAndMemberOrder) {
    const JsonDocument root = ParseOk(
        R"({"z": 1, "a": 2.5, "big": 9223372036854775807, "huge": 18446744073709551615,
          "neg": -9223372036854775808, "s": "t\u00e9xt", "b": true, "n": null, "l": [], "o": {}})");
    ASSERT_EQ(root.members.size(), 10u);
    EXPECT_EQ(root.members[0].key, "z");
    EXPECT_EQ(root.members[1].key, "a");
    EXPECT_EQ(root.Find("z")->kind, JsonNode::Kind::Int);
    EXPECT_EQ(root.Find("a")->kind, JsonNode::Kind::Float);
    // The largest int64 must arrive exactly, which a detour through double would spoil by rounding
    // it up to 2^63.
    EXPECT_EQ(root.Find("big")->integer, INT64_MAX);
    EXPECT_EQ(root.Find("huge")->kind, JsonNode::Kind::Float);  // beyond int64
    // A double cannot hold 2^64 - 1. Both sides round to 2^64, so this asks for the nearest double
    // and not for the exact digits.
    EXPECT_DOUBLE_EQ(root.Find("huge")->AsNumber(), 18446744073709551615.0);
    // The digits without their minus sign are one beyond INT64_MAX, so the sign has to take part
    // in the range check.
    EXPECT_EQ(root.Find("neg")->integer, INT64_MIN);
    EXPECT_EQ(root.Find("s")->text, "t\xC3\xA9xt");
    EXPECT_EQ(root.Find("b")->KindName(), "bool");
    EXPECT_EQ(root.Find("n")->KindName(), "null");
    EXPECT_EQ(root.Find("z")->KindName(), "integer");
    EXPECT_EQ(root.Find("a")->KindName(), "number");
    EXPECT_TRUE(root.Find("z")->IsNumber());
    EXPECT_FALSE(root.Find("s")->IsNumber());
    EXPECT_EQ(root.Find("l")->KindName(), "array");
    EXPECT_EQ(root.Find("o")->KindName(), "object");
    EXPECT_DOUBLE_EQ(root.Find("z")->AsNumber(), 1.0);
}

TEST(JsonDocumentTest, ConvertsBackToPlainJson) {
    const char* text = R"({"name": "Car", "pos": [1, 2.5, -3], "on": true, "tag": null, "kids": [{"x": {}}]})";
    // nlohmann's objects compare without regard to member order, so this checks values and nesting
    // only; order has its own test above.
    EXPECT_EQ(ParseOk(text).ToJson(), nlohmann::json::parse(text));
}

TEST(JsonDocumentTest, CommentsAreAllowedAndDoNotShiftLines) {
    const JsonDocument root = ParseOk(
        "// a scene\n"
        "{ /* several\n"
        "     lines */ \"speed\": 3, // trailing\n"
        "  \"name\": \"a // not a comment\"\n"
        "}\n");
    EXPECT_EQ(root.line, 2);
    EXPECT_EQ(root.Find("speed")->line, 3);
    EXPECT_EQ(root.Find("name")->line, 4);
    EXPECT_EQ(root.Find("name")->text, "a // not a comment");
}

// Nodes point into their document's storage: moving the document, or the list holding it, or
// dropping the text it was read from, leaves every node where it was.
TEST(JsonDocumentTest, NodesOutliveTheTextAndMovesOfTheirDocument) {
    // The quick reader's escapes, and a \u escape that only the thorough reader takes.
    for (const char* quote : {"\\\"", "\\u0022"}) {
        // Both spellings stand for a quote mark inside a key and a string, so either text must
        // give the same tree. Decoded strings differ from the source characters and cannot simply
        // be views of them.
        std::string text =
            std::string(R"({"k)") + quote + R"(ey": ["a\tb", "plain", {"deep": "x)" + quote + R"(y"}], "n": -1})";
        std::vector<JsonDocument> documents;
        {
            ParseResult<JsonDocument> parsed = ParseJsonText(text, "x.json");
            ASSERT_TRUE(parsed) << parsed.error().ToString();
            documents.push_back(std::move(parsed).value());
        }
        // Overwrites the source at its old length: a node that still looked into this text would
        // now read '#' characters.
        text.assign(text.size(), '#');
        // Growing the list to 41 documents makes it reallocate and move the first one along the
        // way.
        for (int i = 0; i < 40; ++i) documents.push_back(ParseOk("[" + std::to_string(i) + "]"));
        // The document is moved once more, and clearing the list then destroys the shell it left
        // behind together with the others.
        JsonDocument moved = std::move(documents.front());
        documents.clear();
        EXPECT_EQ(moved.ToJson(), nlohmann::json::parse(R"({"k\"ey": ["a\tb", "plain", {"deep": "x\"y"}], "n": -1})"))
            << quote;
        ASSERT_EQ(moved.members.size(), 2u);
        EXPECT_EQ(moved.members[0].key, "k\"ey");
        EXPECT_EQ(moved.members[0].value.items[2].Find("deep")->text, "x\"y");
        EXPECT_EQ(moved.Find("n")->integer, -1);
        EXPECT_EQ(moved.Find("n")->AsNumber(), -1.0);
    }
}

// One faulty text, with the line the error must name and a piece of the message it must contain.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadJson {
    const char* name;
    const char* text;
    int line;
    const char* fragment;
};

// GoogleTest finds this by its name and prints the case's name instead of the struct's raw bytes.
void PrintTo(const BadJson& bad, std::ostream* out) { *out << bad.name; }

class JsonSyntaxErrorTest : public testing::TestWithParam<BadJson> {};

TEST_P(JsonSyntaxErrorTest, ReportsTheLineAndAReadableMessage) {
    const BadJson& bad = GetParam();
    ParseResult<JsonDocument> result = ParseJsonText(bad.text, "level.json");
    ASSERT_FALSE(result) << bad.name;
    EXPECT_EQ(result.error().file, "level.json");
    EXPECT_EQ(result.error().line, bad.line) << result.error().ToString();
    EXPECT_NE(result.error().message.find(bad.fragment), std::string::npos) << result.error().message;
    // The JSON library's exception prefix and its column numbers must not reach the reader of the
    // message; the line is given separately in the error.
    EXPECT_EQ(result.error().message.find("json.exception"), std::string::npos) << result.error().message;
    EXPECT_EQ(result.error().message.find("column"), std::string::npos) << result.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonSyntaxErrorTest,
    testing::Values(BadJson{"UnterminatedString", "{\n  \"name\": \"Car,\n  \"tag\": 1\n}", 2, "unterminated string"},
                    BadJson{"UnterminatedAtEnd", "[\n\"abc", 2, "unterminated string"},
                    BadJson{"MissingComma", "{\n  \"a\": 1\n  \"b\": 2\n}", 3, "expected ',' or '}'"},
                    BadJson{"MissingCommaInArray", "[\n1\n2]", 3, "expected ',' or ']'"},
                    BadJson{"TrailingGarbage", "{}\n\nx", 3, "expected end of input"},
                    BadJson{"SecondDocument", "{}\n{}", 2, "expected end of input"},
                    BadJson{"TrailingComma", "[1,\n2,\n]", 3, "unexpected ']'"},
                    BadJson{"MissingColon", "{\n\"a\" 1}", 2, "expected ':'"},
                    BadJson{"Empty", "", 1, "unexpected end of input"},
                    BadJson{"NumberOverflow", "[\n1e999]", 2, "1e999"},
                    BadJson{"DuplicateKey", "{\n  \"name\": 1,\n  \"tag\": 2,\n  \"name\": 3\n}", 4,
                            "duplicate key \"name\" (first given on line 2)"},
                    BadJson{"DuplicateKeyNested", "[{\"a\": {\"x\": 1,\n\"x\": 2}}]", 2, "duplicate key \"x\""}),
    [](const testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });

// Keys need to be unique only within one object; siblings and objects further down start afresh.
TEST(JsonDocumentTest, SameKeyInSiblingObjectsIsFine) {
    EXPECT_TRUE(ParseJsonText(R"([{"a": 1}, {"a": 2}, {"b": {"a": 3}}])", "x.json"));
}

// The brackets are balanced, so depth is the only thing to refuse. A reader recursing once per
// level without a limit could run out of stack on such a text.
TEST(JsonDocumentTest, RefusesAbsurdNesting) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    ParseResult<JsonDocument> result = ParseJsonText(deep, "deep.json");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("nested deeper"), std::string::npos);
}

TEST(JsonDocumentTest, FileErrorsNameTheFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quill_json_document_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path good = folder / "good.json";
    const std::filesystem::path bad = folder / "bad.json";
    // The unnamed stream closes at the end of the statement, so the text is in the file before it
    // is parsed.
    std::ofstream(good) << "{\n  \"a\": [1, 2]\n}\n";
    std::ofstream(bad) << "{\n  \"a\": [1, 2\n}\n";

    ParseResult<JsonDocument> parsed = ParseJsonFile(good);
    ASSERT_TRUE(parsed) << parsed.error().ToString();
    EXPECT_EQ(parsed->Find("a")->line, 2);

    ParseResult<JsonDocument> broken = ParseJsonFile(bad);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().ToString().rfind(bad.string() + ":3: ", 0), 0u) << broken.error().ToString();

    ParseResult<JsonDocument> missing = ParseJsonFile(folder / "missing.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().line, 0);
    EXPECT_EQ(missing.error().ToString(), (folder / "missing.json").string() + ": no such file");

    // A folder exists but has no text to read, so it must give an error and not an empty document.
    EXPECT_FALSE(ParseJsonFile(folder));
    std::filesystem::remove_all(folder);
}

TEST(ExpectedTest, HoldsValueOrError) {
    Expected<int> number = 5;
    ASSERT_TRUE(number);
    EXPECT_EQ(*number, 5);
    Expected<int> failed = SourceError{"a.scn", 7, "expected a number"};
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().ToString(), "a.scn:7: expected a number");
    // Asking a failed result for its value throws, so callers test it first.
    EXPECT_THROW(failed.value(), std::bad_variant_access);

    // With no value to carry, a default Expected<void> means success.
    Expected<void> done;
    EXPECT_TRUE(done);
    Expected<void> refused = SourceError{"b.json", 0, "no such file"};
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().ToString(), "b.json: no such file");
}

}  // namespace
}  // namespace quill
