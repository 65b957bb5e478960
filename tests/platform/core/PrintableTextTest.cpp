// Text printed for a person: control characters turn into escapes, everything else stays.
#include "platform/core/PrintableText.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(PrintableText, EscapesEveryControlCharacterAndKeepsTheRest) {
    struct Case {
        std::string in, out;
    };
    using namespace std::string_literals;
    const std::vector<Case> cases{
        {"prefs.sqlite: file is not a database", "prefs.sqlite: file is not a database"},
        {"a\x1d"
         "b\vc\fd",
         "a\\x1db\\vc\\fd"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"tab\tline\nreturn\r", "tab\\tline\\nreturn\\r"},
        {"nul\0end"s, "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"C1 \xc2\x9b"
         "csi",
         "C1 \\u009bcsi"},                                         // a control even as UTF-8
        {"Grüße, 日本, 🐎, \xc2\xa0", "Grüße, 日本, 🐎, \xc2\xa0"},  // real text stays
        {"lone \x9b byte", "lone \\x9b byte"},
        {"cut \xe6\x97", "cut \\xe6\\x97"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"back\\slash", "back\\slash"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace quill
