#include "platform/kits/rewards/ClickWiring.h"

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/services/Debug.h"
#include "platform/ui/Ui.h"

namespace quill {

bool BindClick(Button& button, const Component& target, std::string_view method, Value arg) {
    const ComponentType& type = target.type();
    const MethodInfo* info = type.FindMethod(method);
    if (!info) {
        Debug::Log(fmt::format("{} has no operation '{}' to wire a button to", type.name, method));
        return false;
    }
    Binding binding;
    if (auto err = info->checkArg(arg, binding.arg); !err.empty()) {
        Debug::Log(fmt::format("{}.{}: {}", type.name, method, err));
        return false;
    }
    binding.target = target.id();
    binding.type = &type;
    binding.method = info;
    binding.call = fmt::format("{}.{}", type.name, method);
    button.onClick.push_back(std::move(binding));
    return true;
}

void UnbindClick(Button& button, const Component& target, std::string_view method) {
    const std::string call = fmt::format("{}.{}", target.type().name, method);
    std::erase_if(button.onClick, [&](const Binding& b) { return b.target == target.id() && b.call == call; });
}

}  // namespace quill
