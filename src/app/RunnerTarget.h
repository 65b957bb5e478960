#pragma once
// What an address names while the runner plays a scenario, shared by the runner's source files.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Runner.h"

namespace quill {

// An error that ends the scenario at the current line (exit code 2).
struct RunnerError {
    std::string message;
};

struct Runner::Target {
    enum class Kind { None, Object, Component, Value } kind = Kind::None;
    GameObject* object = nullptr;
    Component* component = nullptr;
    quill::Value value;
    // Writes a value back where it was read from; empty for what cannot be written. The text it
    // returns says why a value was refused, or is empty.
    std::function<std::string(const quill::Value&)> write;

    static Target Of(GameObject* o) {
        Target t;
        if (o) t.kind = Kind::Object, t.object = o;
        return t;
    }
    static Target Of(Component* c) {
        Target t;
        if (c) t.kind = Kind::Component, t.component = c, t.object = &c->gameObject();
        return t;
    }
    static Target Val(quill::Value v, std::function<std::string(const quill::Value&)> w = {}) {
        Target t;
        // A reference held in a field is the object or component it points at.
        if (auto* id = v.As<ObjectId>()) {
            t = Of(HandleTable::Resolve(*id));
        } else if (auto* cid = v.As<ComponentId>()) {
            t = Of(HandleTable::Resolve(*cid));
        } else {
            t.kind = v.IsNone() ? Kind::None : Kind::Value;
            t.value = std::move(v);
        }
        t.write = std::move(w);
        return t;
    }
    std::string Display() const {
        switch (kind) {
            case Kind::None: return "none";
            case Kind::Object: return PathOf(object);
            case Kind::Component: return PathOf(object) + "#" + component->type().name;
            default: return ToDisplayString(value);
        }
    }
};

// A stored or shown text in quotes; bytes that are not UTF-8 show as U+FFFD instead of ending the run.
inline std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace quill
