// The quick reader must build exactly the tree the thorough one builds, lines included, for
// every text it accepts; whatever it leaves to the thorough one comes out the same as well.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/JsonDocument.h"
#include "platform/core/SourceFile.h"

namespace quill {
namespace {

void ExpectSame(const JsonNode& a, const JsonNode& b, const std::string& where) {
    ASSERT_EQ(a.kind, b.kind) << where;
    EXPECT_EQ(a.line, b.line) << where;
    EXPECT_EQ(a.boolean, b.boolean) << where;
    if (a.kind == JsonNode::Kind::Int) {
        EXPECT_EQ(a.integer, b.integer) << where;
    }
    EXPECT_EQ(a.AsNumber(), b.AsNumber()) << where;
    EXPECT_EQ(a.text, b.text) << where;
    ASSERT_EQ(a.items.size(), b.items.size()) << where;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        ExpectSame(a.items[i], b.items[i], where + "[" + std::to_string(i) + "]");
    ASSERT_EQ(a.members.size(), b.members.size()) << where;
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        EXPECT_EQ(a.members[i].key, b.members[i].key) << where;
        EXPECT_EQ(a.members[i].keyLine, b.members[i].keyLine) << where;
        ExpectSame(a.members[i].value, b.members[i].value, where + "." + std::string(a.members[i].key));
    }
}

void ExpectSameReading(std::string_view text, const std::string& name) {
    const auto quick = ParseJsonText(text, name);
    const auto thorough = ParseJsonTextThorough(text, name);
    ASSERT_EQ(bool(quick), bool(thorough)) << name;
    if (quick) {
        ExpectSame(*quick, *thorough, name);
        // A document kept for long is compacted into one block: the tree must come out the same.
        auto kept = ParseJsonText(text, name);
        kept->Compact();
        ExpectSame(*kept, *thorough, name + " (compacted)");
    } else
        EXPECT_EQ(quick.error().ToString(), thorough.error().ToString()) << name;
}

TEST(JsonQuickReaderTest, ReadsEverySceneAndPrefabAsTheThoroughReaderDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUILL_TEST_DATA "/../scenes")) {
        if (entry.path().extension() != ".json") continue;
        auto text = ReadSourceFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        ExpectSameReading(*text, entry.path().string());
        // Read from the file, strings are views of the text the document keeps.
        const auto fromFile = ParseJsonFile(entry.path());
        const auto thorough = ParseJsonTextThorough(*text, entry.path().string());
        ASSERT_TRUE(fromFile && thorough) << entry.path();
        ExpectSame(*fromFile, *thorough, entry.path().string() + " (from the file)");
        ++files;
    }
    EXPECT_GT(files, 5);
}

TEST(JsonQuickReaderTest, ReadsTheEdgesOfTheLanguageAsTheThoroughReaderDoes) {
    // Some numbers sit at the limits of their types: 18446744073709551615 is the largest unsigned
    // 64-bit value and the number after it no longer fits, while 5e-324 is the smallest double
    // above zero and 1e-400 lies below it.
    const std::vector<std::string> texts = {
        "{}",
        "[]",
        "  [ ]  ",
        "0",
        "-0",
        "\"\"",
        "true",
        "null",
        "{\r\n  \"a\": [1, -2, 3.5, -0.25, 1e3, 2E-2, 6.02e+23],\r\n  \"b\": {\"c\": [[], {}]}\r\n}\r\n",
        "// a comment\n{ /* one\n over lines */ \"a\": 1, // after\n \"b\": [true, false, null] }\n// end",
        "[\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t\", \"сharIndex\", \"日本\", \"😀\"]",
        "[123456789012345678, -123456789012345678, 1234567890123456789, 18446744073709551615, 99999999999999999999]",
        "[\"\\u00e9\", \"\\ud83d\\ude00\"]",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "[0.1, 0.30000000000000004, 5e-324, 1.7976931348623157e308, 1e-400]",
        "{\"a\":1,\"b\":{\"a\":2}}",
        "[1,\n2\n,\n3]",
        // Faults: the quick reader leaves them, and the thorough one words them.
        "[1,]",
        "{\"a\" 1}",
        "[\"a\nb\"]",
        "[01]",
        "[1.]",
        "[-]",
        "{\"a\": 1, \"a\": 2}",
        "[\"\xC3\x28\"]",
        "[\"\xED\xA0\x80\"]",
        "/* open",
        "[1] x",
        "[tru]",
        "{\"a\": 1 /}",
        std::string(300, '[') + std::string(300, ']'),
    };
    for (const auto& text : texts) ExpectSameReading(text, "case: " + text.substr(0, 40));
}

}  // namespace
}  // namespace quill
