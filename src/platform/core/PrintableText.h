#pragma once
// Text from outside the program (a damaged store's message, a line of a scenario, a key in the
// store) printed on a terminal: control characters would move the cursor, clear the screen or
// retitle the window. Every message printed for a person goes through here.
#include <string>
#include <string_view>

namespace quill {

// `text` with every control character written as an escape: \t \n \r \v \f by name, the other
// C0 controls, DEL and bytes that are not UTF-8 as \xHH, the C1 controls as \u0080…\u009f.
// Other UTF-8 text, and backslashes, stay as they are.
std::string Printable(std::string_view text);

}  // namespace quill
