#pragma once
// The one value type that the declaration table speaks: scene files, `set`, `dump`,
// addresses, bound arguments and delayed calls all pass field values and arguments as a Value.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Handles.h"

namespace quill {

class Value;
using ValueList = std::vector<Value>;
using ValueRecord = std::vector<std::pair<std::string, Value>>;

class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, glm::vec2, glm::vec3,
                                 glm::vec4, ObjectId, ComponentId, ValueList, ValueRecord>;

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(std::int64_t{v}) {}
    Value(std::int64_t v) : data_(v) {}
    Value(float v) : data_(double{v}) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(glm::vec2 v) : data_(v) {}
    Value(glm::vec3 v) : data_(v) {}
    Value(glm::vec4 v) : data_(v) {}
    Value(ObjectId v) : data_(v) {}
    Value(ComponentId v) : data_(v) {}
    Value(ValueList v) : data_(std::move(v)) {}
    Value(ValueRecord v) : data_(std::move(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(data_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(data_);
    }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&data_);
    }
    template <class T>
    T* As() {
        return std::get_if<T>(&data_);
    }
    bool IsNumber() const { return Is<std::int64_t>() || Is<double>(); }
    double Number() const {
        return Is<std::int64_t>() ? double(*As<std::int64_t>()) : Is<double>() ? *As<double>() : 0.0;
    }

    const Storage& storage() const { return data_; }
    // The kind, as the messages name it: "none", "bool", "int", "float", "text", ...
    std::string_view KindName() const;

private:
    Storage data_;
};

// Path of an object as the scenario language and scene files write it: "/Root/Child".
std::string PathOf(const GameObject* object);
nlohmann::json ToJson(const Value& value);
// Human-readable, for expectation messages: 3, 0.5, "text", (1, 2, 3), /Path, none.
std::string ToDisplayString(const Value& value);

}  // namespace quill
