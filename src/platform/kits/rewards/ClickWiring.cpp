/*
 * Adds and removes button bindings that are identified by target id and "Type.Method" text.
 */
#include "platform/kits/rewards/ClickWiring.h"

#include <fmt/format.h>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"

namespace quill {

bool BindClick(Button& button, const Component& target, std::string_view method, Value arg) {
    const std::size_t before = button.onClick.size();
    button.AddListener(target, method, std::move(arg));
    // Success is read from the list having grown.
    return button.onClick.size() > before;
}

void UnbindClick(Button& button, const Component& target, std::string_view method) {
    const std::string call = fmt::format("{}.{}", target.type().name, method);
    // The argument is not compared, so bindings of the same method with different arguments all
    // go.
    std::erase_if(button.onClick, [&](const Binding& b) { return b.target == target.id() && b.call == call; });
}

}  // namespace quill
