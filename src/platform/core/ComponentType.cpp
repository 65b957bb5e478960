/*
 * Keeps the registry of component types and converts between three forms of data: the C++ fields
 * of components and records, the run-time Value, and the JSON of scene files. Plain data is
 * written as soon as it is read, but a reference in a file is only a path, so its loader gives the
 * context a callback that fills in the field once the path has been resolved. Converters report
 * failure as a text, where an empty one means success. Bindings are checked against the method
 * table when they are loaded or built, and look up their stored handles again at each call.
 */
#include "platform/core/ComponentType.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/services/Platform.h"

namespace quill {
namespace {

// Owns the types. It is a static inside a function so that a registration made during static
// initialisation finds it constructed. Nothing here removes a type, so pointers handed out by Find
// and All stay good for the run.
std::vector<std::unique_ptr<ComponentType>>& Storage() {
    static std::vector<std::unique_ptr<ComponentType>> types;
    return types;
}

// The same types in registration order, as plain pointers. They survive growth of the owning
// vector, since that moves the unique_ptrs and not the types they point to.
std::vector<const ComponentType*>& Index() {
    static std::vector<const ComponentType*> index;
    return index;
}

}  // namespace

// The result points into `fields`, so it holds only until that vector is changed. With a repeated
// name the earlier declaration is returned.
const FieldInfo* RecordTable::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// A linear scan in declaration order: if two methods share a name, the later one can't be reached.
const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    for (auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const FieldInfo* ComponentType::FindStatic(std::string_view fieldName) const {
    for (auto& f : statics)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const ComponentType* ComponentType::Find(std::string_view typeName) {
    // A scene names a type for every component it holds: looked up by name, not by a walk over
    // every registered type. The first one registered under a name wins, as it always has.
    static std::unordered_map<std::string_view, const ComponentType*> byName;
    // The number of types the map was built from. Types are only ever added, so a different size
    // is enough to show that the map is stale: a 41st type registered after a lookup over 40
    // causes one rebuild at the next Find.
    static std::size_t indexed = 0;
    const auto& index = Index();
    if (indexed != index.size()) {
        byName.clear();
        // emplace leaves an existing key alone, which is what makes the first registration win.
        // The keys are views into each type's own name, so a name must not change after
        // registration.
        for (auto* t : index) byName.emplace(t->name, t);
        indexed = index.size();
    }
    const auto it = byName.find(typeName);
    return it == byName.end() ? nullptr : it->second;
}

const std::vector<const ComponentType*>& ComponentType::All() { return Index(); }

void ComponentType::Register(std::unique_ptr<ComponentType> type) {
    // The pointer has to be read before the move below, which leaves `type` null.
    Index().push_back(type.get());
    Storage().push_back(std::move(type));
}

bool detail::IsInstanceOf(const Component& component, const ComponentType& type) { return type.isInstance(component); }

// Accepts none, an object or a component, where a component stands for the object it sits on. A
// component handle that no longer resolves clears the field and still counts as success; a value
// of another kind leaves the field as it was.
std::string Codec<ObjectRef>::Set(ObjectRef& f, const Value& v) {
    if (v.IsNone()) return f = ObjectRef(), "";
    if (auto* id = v.As<ObjectId>()) return f = ObjectRef(*id), "";
    if (auto* cid = v.As<ComponentId>()) {
        Component* c = HandleTable::Resolve(*cid);
        f = c ? ObjectRef(&c->gameObject()) : ObjectRef();
        return "";
    }
    return detail::Expected("an object", v.KindName());
}

// The field is emptied first, so null, a node of the wrong kind and a path that is never resolved
// all leave it empty rather than with an old reference.
std::string Codec<ObjectRef>::Load(ObjectRef& f, const JsonNode& n, LoadContext& c) {
    f = ObjectRef();
    if (n.kind == JsonNode::Kind::Null) return "";
    if (n.kind != JsonNode::Kind::String) return detail::Expected("an object path or null", n.KindName());
    // The callback keeps the field's address, so whatever holds the field must not move between
    // this call and the moment the context runs it. A list of records that grew in between would
    // leave the pointer dangling.
    ObjectRef* field = &f;
    c.Defer(n.line, std::string(n.text), [field](const ResolvedTarget& t) {
        *field = t.component ? ObjectRef(&t.component->gameObject()) : ObjectRef(t.object);
        return std::string();
    });
    return "";
}

// The type check shared by setting and loading a component reference. `component` is looked at
// first, then `object`; with both null the id is cleared and that is a success. On an error the id
// keeps its former value.
static std::string Fit(ComponentId& id, const ComponentType& type, Component* component, GameObject* object) {
    if (component) {
        if (!type.isInstance(*component))
            return fmt::format("{} is a {}, not a {}", PathOf(&component->gameObject()), component->type().name,
                               type.name);
        id = component->id();
        return "";
    }
    if (object) {
        // An object stands for its first component of the field's type.
        if (Component* c = object->GetComponent(type)) {
            id = c->id();
            return "";
        }
        return fmt::format("{} has no {} component", PathOf(object), type.name);
    }
    id = {};
    return "";
}

// A handle that no longer resolves reaches Fit as null, so assigning a dead component clears the
// field instead of failing.
std::string SetComponentRef(ComponentId& id, const ComponentType& type, const Value& v) {
    if (v.IsNone()) return id = {}, "";
    if (auto* cid = v.As<ComponentId>()) return Fit(id, type, HandleTable::Resolve(*cid), nullptr);
    if (auto* oid = v.As<ObjectId>()) return Fit(id, type, nullptr, HandleTable::Resolve(*oid));
    return detail::Expected(fmt::format("a {} component", type.name), v.KindName());
}

// The component's type can't be checked until its path is resolved, so a mismatch is reported from
// the callback and not from this return value. The id is captured by address and must stay in
// place until then.
std::string LoadComponentRef(ComponentId& id, const ComponentType& type, const JsonNode& n, LoadContext& c) {
    id = {};
    if (n.kind == JsonNode::Kind::Null) return "";
    if (n.kind != JsonNode::Kind::String) return detail::Expected("a component path or null", n.KindName());
    ComponentId* field = &id;
    const ComponentType* wanted = &type;
    c.Defer(n.line, std::string(n.text),
            [field, wanted](const ResolvedTarget& t) { return Fit(*field, *wanted, t.component, t.object); });
    return "";
}

// Builds a record with the same keys that Load accepts. An object target is preferred over a
// component one, and "arg" is left out when there is none.
Value Codec<Binding>::Get(const Binding& b) {
    ValueRecord r;
    r.emplace_back("target", b.object ? Value(b.object) : b.target ? Value(b.target) : Value());
    r.emplace_back("call", b.call);
    if (!b.arg.IsNone()) r.emplace_back("arg", b.arg);
    return r;
}

// There are two forms: the fixed call that switches an object on or off, and a "Type.Method"
// looked up in the type table. Type, method and argument are checked here; only finding the target
// waits for the context.
std::string Codec<Binding>::Load(Binding& f, const JsonNode& n, LoadContext& c) {
    // {"target": "/Path", "call": "Type.Method", "arg": 3}; without a target the binding
    // calls a component of the object that holds it.
    if (n.kind != JsonNode::Kind::Object) return detail::Expected("a binding object", n.KindName());
    const JsonNode* call = n.Find("call");
    if (!call || call->kind != JsonNode::Kind::String) return "a binding needs \"call\": \"Type.Method\"";
    // Unknown keys are refused, so a slip such as "args" is reported instead of leaving a binding
    // silently without its argument.
    for (auto& m : n.members)
        if (!IsKey(m.key, "call") && !IsKey(m.key, "target") && !IsKey(m.key, "arg"))
            return fmt::format("unknown binding key '{}' (call, target, arg)", m.key);
    const JsonNode* target = n.Find("target");
    if (target && target->kind != JsonNode::Kind::String) return detail::Expected("a target path", target->KindName());
    if (call->text == Binding::kSetActive) {
        // Shows or hides the target object (or the holder without a target).
        const JsonNode* arg = n.Find("arg");
        if (!arg || arg->kind != JsonNode::Kind::Bool)
            return fmt::format("{} needs an argument (true or false)", call->text);
        // Starts from an empty binding so that no type, method or component target from earlier
        // contents is left beside the object.
        f = Binding();
        f.call = call->text;
        f.arg = arg->boolean;
        Binding* field = &f;
        c.Defer(target ? target->line : n.line, std::string(target ? target->text : "."),
                [field](const ResolvedTarget& t) {
                    GameObject* o = t.component ? &t.component->gameObject() : t.object;
                    field->object = o ? o->id() : ObjectId{};
                    return std::string();
                });
        return "";
    }
    // Splits at the last dot, so "A.B.Play" gives the type "A.B" and the method "Play".
    const auto dot = call->text.rfind('.');
    if (dot == std::string::npos) return fmt::format("'{}' is not Type.Method", call->text);
    const std::string_view typeName = call->text.substr(0, dot), methodName = call->text.substr(dot + 1);
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) return fmt::format("unknown component type '{}'", typeName);
    const MethodInfo* method = type->FindMethod(methodName);
    if (!method) return fmt::format("{} has no operation '{}'", typeName, methodName);
    f.call = call->text;
    f.type = type;
    f.method = method;
    // Cleared before parsing, so a method that takes no argument doesn't keep one from earlier
    // contents.
    f.arg = Value();
    if (const JsonNode* arg = n.Find("arg")) {
        if (auto err = method->parseArg(*arg, f.arg); !err.empty()) return fmt::format("{}: {}", call->text, err);
        if (method->clipArg && arg->kind == JsonNode::Kind::String) c.NoteClip(arg->line, arg->text);
    } else if (method->arg != ArgKind::None) {
        return fmt::format("{} needs an argument ({})", call->text, method->argTypeName());
    }
    Binding* field = &f;
    c.Defer(target ? target->line : n.line, std::string(target ? target->text : "."), [field](const ResolvedTarget& t) {
        Component* comp = t.component;
        // A path that names a component must name one of the right type, or derived from it;
        // another component on the same object is not tried. Only a path to an object searches for
        // a match.
        if (comp && !field->type->isInstance(*comp))
            return fmt::format("{} is a {}, not a {}", PathOf(&comp->gameObject()), comp->type().name,
                               field->type->name);
        if (!comp && t.object) comp = t.object->GetComponent(*field->type);
        if (!comp) return fmt::format("{} has no {} component", PathOf(t.object), field->type->name);
        field->target = comp->id();
        return std::string();
    });
    return "";
}

// Fields are loaded in the order of the file, and those the file leaves out keep the value they
// had. Loading stops at the first error, with the fields before it already written.
std::string LoadRecord(void* self, const RecordTable& table, const JsonNode& n, LoadContext& c) {
    if (n.kind != JsonNode::Kind::Object) return detail::Expected(fmt::format("a {} object", table.name), n.KindName());
    for (auto& m : n.members) {
        const FieldInfo* f = table.FindField(m.key);
        if (!f) return fmt::format("{} has no field '{}'", table.name, m.key);
        if (auto err = f->load(self, m.value, c); !err.empty()) return fmt::format("{}: {}", m.key, err);
    }
    return "";
}

Value GetRecord(const void* self, const RecordTable& table) {
    ValueRecord r;
    for (auto& f : table.fields) r.emplace_back(f.name, f.get(self));
    return r;
}

// The record may be partial: fields it doesn't name are untouched. An error stops the loop without
// undoing the fields set before it, and comes back with the field's name in front, as in "speed:
// ...".
std::string SetRecord(void* self, const RecordTable& table, const Value& v) {
    auto* r = v.As<ValueRecord>();
    if (!r) return detail::Expected(fmt::format("a {} record", table.name), v.KindName());
    for (auto& [key, value] : *r) {
        const FieldInfo* f = table.FindField(key);
        if (!f) return fmt::format("{} has no field '{}'", table.name, key);
        if (auto err = f->set(self, value); !err.empty()) return fmt::format("{}: {}", key, err);
    }
    return "";
}

// A set `object` selects the on/off form, otherwise the method is called on the component. The
// handle is resolved at each call, so a target destroyed since the binding was made gives false
// instead of a call on freed memory.
bool Binding::Invoke() const {
    if (object) {
        GameObject* o = HandleTable::Resolve(object);
        auto* active = arg.As<bool>();
        if (!o || !active) return false;
        o->SetActive(*active);
        return true;
    }
    Component* c = HandleTable::Resolve(target);
    if (!c || !method) return false;
    method->invoke(c->type().self(*c), arg);
    return true;
}

// Checks the method and argument now rather than at the first call. On failure the reason is
// logged if an engine exists, and an empty binding is returned.
Binding Binding::To(const Component& target, std::string_view methodName, Value argument) {
    Binding b;
    const ComponentType& type = target.type();
    const MethodInfo* m = type.FindMethod(methodName);
    // checkArg does two jobs: it validates the argument and writes the converted form into b.arg,
    // which is the one Invoke passes on.
    std::string err = m ? m->checkArg(argument, b.arg) : fmt::format("{} has no operation '{}'", type.name, methodName);
    if (!err.empty()) {
        if (Engine* engine = Engine::TryGet())
            engine->platform().Log(fmt::format("{}.{}: {}", type.name, methodName, err));
        return Binding();
    }
    b.target = target.id();
    b.type = &type;
    b.method = m;
    b.call = type.name + "." + std::string(methodName);
    return b;
}

// Needs no type or method, since Invoke branches on the object handle alone. The argument has to
// be a bool, because Invoke refuses this form with anything else.
Binding Binding::SetActive(const GameObject& o, bool active) {
    Binding b;
    b.call = std::string(kSetActive);
    b.arg = active;
    b.object = o.id();
    return b;
}

std::string Binding::ArgText() const { return arg.IsNone() ? std::string() : ToDisplayString(arg); }

// Values

std::string_view Value::KindName() const {
    // The numbers are positions in Value's variant, so adding or reordering an alternative there
    // means changing this switch too. Anything past 10 is named a record.
    switch (data_.index()) {
        case 0: return "none";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "text";
        case 5: return "vector2";
        case 6: return "vector3";
        case 7: return "colour";
        case 8: return "object";
        case 9: return "component";
        case 10: return "list";
        default: return "record";
    }
}

std::string PathOf(const GameObject* object) {
    if (!object) return "none";
    std::string path;
    // Climbs to the root, putting each name in front: for Door inside House the path is first
    // "/Door", then "/House/Door".
    for (const GameObject* o = object; o; o = o->parent()) path = "/" + o->name() + path;
    return path;
}

// Handles are written as paths rather than ids, a component as "/House/Door#Hinge". One that no
// longer resolves becomes null, the same as an empty value.
nlohmann::json ToJson(const Value& v) {
    using nlohmann::json;
    return std::visit(
        [](auto&& x) -> json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<X, bool> || std::is_same_v<X, std::int64_t> ||
                               std::is_same_v<X, double> || std::is_same_v<X, std::string>)
                return x;
            else if constexpr (std::is_same_v<X, glm::vec2>)
                return json::array({x.x, x.y});
            else if constexpr (std::is_same_v<X, glm::vec3>)
                return json::array({x.x, x.y, x.z});
            else if constexpr (std::is_same_v<X, glm::vec4>)
                return json::array({x.x, x.y, x.z, x.w});
            else if constexpr (std::is_same_v<X, ObjectId>) {
                GameObject* o = HandleTable::Resolve(x);
                return o ? json(PathOf(o)) : json(nullptr);
            } else if constexpr (std::is_same_v<X, ComponentId>) {
                Component* c = HandleTable::Resolve(x);
                return c ? json(PathOf(&c->gameObject()) + "#" + c->type().name) : json(nullptr);
            } else if constexpr (std::is_same_v<X, ValueList>) {
                json a = json::array();
                for (auto& e : x) a.push_back(ToJson(e));
                return a;
            } else {
                // nlohmann's default object sorts its keys, so the record's own order is lost, and
                // a repeated key keeps its last value.
                json o = json::object();
                for (auto& [k, e] : x) o[k] = ToJson(e);
                return o;
            }
        },
        v.storage());
}

// Text is quoted and escaped, so the text "3" can be told from the number 3. Vectors print in
// round brackets here, but inside a list or record they go through ToJson and appear as arrays.
std::string ToDisplayString(const Value& v) {
    if (auto* s = v.As<std::string>()) return nlohmann::json(*s).dump();
    if (auto* d = v.As<double>()) return fmt::format("{}", *d);
    if (auto* v3 = v.As<glm::vec3>()) return fmt::format("({}, {}, {})", v3->x, v3->y, v3->z);
    if (auto* v2 = v.As<glm::vec2>()) return fmt::format("({}, {})", v2->x, v2->y);
    if (auto* v4 = v.As<glm::vec4>()) return fmt::format("({}, {}, {}, {})", v4->x, v4->y, v4->z, v4->w);
    if (v.IsNone()) return "none";
    auto j = ToJson(v);
    if (j.is_null()) return "none";
    // Only object and component paths are still strings at this point; they are shown without
    // quotes, unlike text values.
    return j.is_string() ? j.get<std::string>() : j.dump();
}

}  // namespace quill
