#pragma once
// A call of a declared operation bound in scene data: a button's click, an animation event.
// Besides component operations a binding can show or hide an object:
// {"target": "/Canvas/Panel", "call": "GameObject.SetActive", "arg": false}.
#include <string>
#include <string_view>

#include "platform/core/Handles.h"
#include "platform/core/Value.h"

namespace quill {

class Component;
class ComponentType;
class GameObject;
struct MethodInfo;

struct Binding {
    ComponentId target;
    const ComponentType* type = nullptr;
    const MethodInfo* method = nullptr;
    Value arg;
    std::string call;  // "Type.Method", as written
    // Set instead of target/type/method for "GameObject.SetActive": the object to show or hide.
    ObjectId object;

    // Calls the operation; false when the target is gone (a destroyed target is no error).
    bool Invoke() const;
    // The argument as the address language writes it, e.g. "3" or "\"one\"", or "" without one.
    std::string ArgText() const;

    // Bindings made in code, as a scene file would write them, so that they show in dumps and
    // the runner finds them by "Type.Method". An operation the type does not declare, or an
    // argument it does not take, gives an empty binding and a log line.
    static Binding To(const Component& target, std::string_view method, Value arg = {});
    static Binding SetActive(const GameObject& object, bool active);
    // The name of the built-in call that shows or hides an object.
    static constexpr std::string_view kSetActive = "GameObject.SetActive";
};

}  // namespace quill
