#pragma once
// A call of a declared operation bound in scene data: a button's click, an animation event.
#include <string>

#include "platform/core/Handles.h"
#include "platform/core/Value.h"

namespace quill {

class ComponentType;
struct MethodInfo;

struct Binding {
    ComponentId target;
    const ComponentType* type = nullptr;
    const MethodInfo* method = nullptr;
    Value arg;
    std::string call;  // "Type.Method", as written

    // Calls the operation; false when the target is gone (a destroyed target is no error).
    bool Invoke() const;
    // The argument as the address language writes it, e.g. "3" or "\"one\"", or "" without one.
    std::string ArgText() const;
};

}  // namespace quill
