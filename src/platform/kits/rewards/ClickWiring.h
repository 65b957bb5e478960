#pragma once
// Wiring a button to a declared operation from code, as a scene binding would: the runner's
// `@Type.Method(ARG)` addresses find these buttons too, and a destroyed target is no error.
#include <string_view>

#include "platform/core/Value.h"

namespace quill {

class Button;
class Component;

// Adds a click binding that calls `method` of `target` with `arg` (Button::AddListener); false,
// with a log line, when the target's type does not declare the method or the argument does not fit.
bool BindClick(Button& button, const Component& target, std::string_view method, Value arg = {});
// Removes every click binding of the button that calls `method` of `target`, so that wiring
// again never makes one click call twice.
void UnbindClick(Button& button, const Component& target, std::string_view method);

}  // namespace quill
