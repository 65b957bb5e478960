#pragma once
// The declaration table: each component type names its fields and operations once, beside
// the class, and the scene loader, button bindings, delayed calls and the scenario runner
// all read that one table.
//
//   class Loading : public Component {
//   public:
//       static void Declare(TypeBuilder<Loading>& d) {
//           d.Field("speed", &Loading::speed).Method("SceneReadyAndLoad", &Loading::SceneReadyAndLoad);
//       }
//   };
//   QUILL_COMPONENT(Loading)   // in the .cpp
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Value.h"

namespace quill {

class Component;
class JsonNode;
class LoadContext;

// Maps references into a copied subtree onto the copies.
struct Remapper {
    std::function<ObjectId(ObjectId)> object;
    std::function<ComponentId(ComponentId)> component;
};

// One declared field. `self` is a pointer to the owning component or record, already cast
// to its own type by the caller (ComponentType::Self).
struct FieldInfo {
    std::string name;
    std::string (*typeName)() = nullptr;  // a function: the referenced types may register later
    std::function<Value(const void* self)> get;
    // Returns an empty string on success, else what was wrong with the value.
    std::function<std::string(void* self, const Value& value)> set;
    std::function<std::string(void* self, const JsonNode& node, LoadContext& context)> load;
    // Copies the field from another instance, pointing references into the copy.
    std::function<void(void* self, const void* from, const Remapper& remap)> copy;
    std::function<void(void* self, const Remapper& remap)> remap;
    bool clip = false;  // a text naming a sound clip, which `quillenmoor check` looks for
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string (*argTypeName)() = nullptr;
    std::function<Value(void* self, const Value& arg)> invoke;
    // Converts an argument written in a scene file; empty string on success.
    std::function<std::string(const JsonNode& node, Value& out)> parseArg;
    // Converts an argument given at run time (scenario, delayed call); empty string on success.
    std::function<std::string(const Value& in, Value& out)> checkArg;
    bool clipArg = false;  // the argument names a sound clip
};

// The fields of a plain record type (a struct held in a component's list field).
struct RecordTable {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

class ComponentType {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;  // is the component this type or derived from it
    std::function<void*(Component&)> self;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Static fields: one value for the whole run of the app, reached as `Type::field` whether
    // or not an instance exists. Their get and set take no instance (pass nullptr); scene
    // files, prefab copies and `dump` of an instance leave them alone.
    std::vector<FieldInfo> statics;
    // Which per-frame hooks the type overrides, so that the frame loop visits only those.
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool handlesPointer = false;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const FieldInfo* FindStatic(std::string_view fieldName) const;

    static const ComponentType* Find(std::string_view typeName);
    static const std::vector<const ComponentType*>& All();
    static void Register(std::unique_ptr<ComponentType> type);
};

}  // namespace quill
