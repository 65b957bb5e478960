/*
 * Turns member pointers of component classes and plain records into tables of type-erased
 * functions that can read, write, load, copy and remap a field through a void pointer.
 * QUILL_COMPONENT runs RegisterComponentType during static initialisation; that calls T::Declare
 * with a TypeBuilder, whose calls append FieldInfo and MethodInfo entries to the ComponentType
 * before it is handed to the registry. The lambdas in those entries forward to Codec<M>, chosen at
 * compile time from the member's type, and lists and records recurse into the codecs of their
 * parts. Codecs report failure by returning a message; an empty string means success. References
 * in a scene file may be resolved after Load returns, through LoadContext::Defer, so the field's
 * address has to stay valid until then.
 */
#pragma once
// Builders for the declaration table, and the codecs that move each supported field type
// between scene files, Values and the component.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Binding.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Handles.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Value.h"

namespace quill {

class Component;
class GameObject;

struct ResolvedTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;  // set when the path named a component ("/A/B#Type")
};

// What a field codec may ask of the scene loader: references are resolved only once the
// whole scene (or prefab copy) exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // `apply` stores the resolved target and returns an error message, or "" when it fits.
    virtual void Defer(int line, std::string path, std::function<std::string(const ResolvedTarget&)> apply) = 0;
    // A sound clip named at this line, for the checks of `quillenmoor check`.
    virtual void NoteClip(int /*line*/, std::string_view /*clip*/) {}
};

// One slot per component type, filled by RegisterComponentType. The null initialiser is a
// constant, so it is in place before any registration runs and cannot overwrite a slot already
// filled, whatever order the .cpp files initialise in.
template <class T>
struct TypeSlot {
    static inline const ComponentType* type = nullptr;
};

// The declared type of T; valid once T's QUILL_COMPONENT registration has run, which is
// before main. Only call it at run time, never from another type's registration.
template <class T>
const ComponentType& TypeOf() {
    // Dereferences the slot unchecked, so a type without a QUILL_COMPONENT line would be a null
    // dereference here.
    return *TypeSlot<T>::type;
}

// The second parameter exists for the enable_if specialisations below, which select whole families
// of types: integers, floating point, enums and records.
template <class M, class Enable = void>
struct Codec;  // a field of an unsupported type fails to compile here

namespace detail {
// Gives the codecs one wording for a type mismatch, such as "expected true or false, found text".
inline std::string Expected(std::string_view what, std::string_view found) {
    return fmt::format("expected {}, found {}", what, found);
}
bool IsInstanceOf(const Component& component, const ComponentType& type);
}  // namespace detail

template <>
struct Codec<bool> {
    static std::string Name() { return "bool"; }
    static Value Get(const bool& v) { return v; }
    static std::string Set(bool& f, const Value& v) {
        // The comma operator assigns first and then yields "", the success result. Nothing is
        // coerced: the number 1 is refused for a bool.
        if (auto* b = v.As<bool>()) return f = *b, "";
        return detail::Expected("true or false", v.KindName());
    }
    static std::string Load(bool& f, const JsonNode& n, LoadContext&) {
        if (n.kind != JsonNode::Kind::Bool) return detail::Expected("true or false", n.KindName());
        f = n.boolean;
        return "";
    }
};

// bool is excluded because std::is_integral is true for it as well; without that, Codec<bool>
// would still win as the full specialisation, but the intent would be hidden.
template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static std::string Name() { return "int"; }
    static Value Get(const I& v) { return std::int64_t(v); }
    // Shared by Set and Load; f is written only after both checks pass. For a std::uint8_t field,
    // 3.0 is stored as 3, 2.5 fails the whole-number check and 300 is out of range. NaN fails the
    // first check because it never equals itself, and infinity passes that one but fails the range
    // check.
    static std::string FromNumber(I& f, double d, bool integral) {
        if (!integral && d != std::floor(d)) return fmt::format("expected a whole number, found {}", d);
        if (d < double(std::numeric_limits<I>::min()) || d > double(std::numeric_limits<I>::max()))
            return fmt::format("{} is out of range", d);
        // The cast must come after the range check, since converting a floating-point value that
        // does not fit the integer type is undefined behaviour.
        f = I(d);
        return "";
    }
    static std::string Set(I& f, const Value& v) {
        if (auto* i = v.As<std::int64_t>()) return FromNumber(f, double(*i), true);
        if (auto* d = v.As<double>()) return FromNumber(f, *d, false);
        return detail::Expected("a whole number", v.KindName());
    }
    static std::string Load(I& f, const JsonNode& n, LoadContext&) {
        if (!n.IsNumber()) return detail::Expected("a whole number", n.KindName());
        return FromNumber(f, n.AsNumber(), n.kind == JsonNode::Kind::Int);
    }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string Name() { return "float"; }
    // Widened to double without rounding, so a float field set to 0.1 reads back as about
    // 0.1000000015. Comparisons against such a value need a tolerance.
    static Value Get(const F& v) { return double(v); }
    static std::string Set(F& f, const Value& v) {
        if (!v.IsNumber()) return detail::Expected("a number", v.KindName());
        f = F(v.Number());
        return "";
    }
    static std::string Load(F& f, const JsonNode& n, LoadContext&) {
        if (!n.IsNumber()) return detail::Expected("a number", n.KindName());
        f = F(n.AsNumber());
        return "";
    }
};

// Enums travel as their underlying integer and borrow that type's codec. Only the range of the
// underlying type is checked, not whether the number matches an enumerator.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static std::string Name() { return "int"; }
    static Value Get(const E& v) { return std::int64_t(U(v)); }
    static std::string Set(E& f, const Value& v) {
        // Converted through a temporary so that a refused value leaves the enum as it was.
        U u{};
        auto err = Codec<U>::Set(u, v);
        if (err.empty()) f = E(u);
        return err;
    }
    static std::string Load(E& f, const JsonNode& n, LoadContext& c) {
        U u{};
        auto err = Codec<U>::Load(u, n, c);
        if (err.empty()) f = E(u);
        return err;
    }
};

template <>
struct Codec<std::string> {
    static std::string Name() { return "text"; }
    static Value Get(const std::string& v) { return v; }
    static std::string Set(std::string& f, const Value& v) {
        if (auto* s = v.As<std::string>()) return f = *s, "";
        return detail::Expected("a text", v.KindName());
    }
    static std::string Load(std::string& f, const JsonNode& n, LoadContext&) {
        if (n.kind != JsonNode::Kind::String) return detail::Expected("a text", n.KindName());
        f = n.text;
        return "";
    }
};

// Common code for the three glm vector sizes. Set accepts any vector size and writes the
// components both sides have, while Load insists on the array length.
template <int N>
struct VectorCodec {
    using V = glm::vec<N, float>;
    static std::string Name() { return fmt::format("vector{}", N); }
    static Value Get(const V& v) { return v; }
    static std::string Set(V& f, const Value& v) {
        // A vector literal is written with three components; smaller vectors take the first ones,
        // colours keep their alpha when given three.
        if (auto* v3 = v.As<glm::vec3>()) {
            // Setting (1, 2, 3) on a vec4 that holds alpha 0.5 gives (1, 2, 3, 0.5); on a vec2 it
            // gives (1, 2). The bound on N keeps the index inside the smaller vector.
            for (int i = 0; i < N && i < 3; ++i) f[i] = (*v3)[i];
            return "";
        }
        if (auto* v2 = v.As<glm::vec2>()) {
            // A vec2 written to a larger vector leaves the remaining components at their present
            // values.
            for (int i = 0; i < N && i < 2; ++i) f[i] = (*v2)[i];
            return "";
        }
        if (auto* v4 = v.As<glm::vec4>()) {
            for (int i = 0; i < N; ++i) f[i] = (*v4)[i];
            return "";
        }
        return detail::Expected(fmt::format("a vector of {}", N), v.KindName());
    }
    static std::string Load(V& f, const JsonNode& n, LoadContext&) {
        // Four components are treated as a colour, the one size that may also be written with
        // three numbers.
        const bool colour = N == 4;
        if (n.kind != JsonNode::Kind::Array || !(int(n.items.size()) == N || (colour && n.items.size() == 3)))
            return detail::Expected(fmt::format("an array of {} numbers", N), n.KindName());
        for (std::size_t i = 0; i < n.items.size(); ++i) {
            if (!n.items[i].IsNumber()) return detail::Expected("a number", n.items[i].KindName());
            f[int(i)] = float(n.items[i].AsNumber());
        }
        // Load fills in full alpha here, whereas Set keeps the old one: [1, 0, 0] in a scene file
        // becomes (1, 0, 0, 1) whatever the field held before.
        if (colour && n.items.size() == 3) f[3] = 1.0f;
        return "";
    }
};
template <>
struct Codec<glm::vec2> : VectorCodec<2> {};
template <>
struct Codec<glm::vec3> : VectorCodec<3> {};
template <>
struct Codec<glm::vec4> : VectorCodec<4> {};

template <>
struct Codec<ObjectRef> {
    static std::string Name() { return "object"; }
    // An empty reference reads as none, so callers can test for it with IsNone instead of
    // comparing ids.
    static Value Get(const ObjectRef& v) { return v ? Value(v.id()) : Value(); }
    static std::string Set(ObjectRef& f, const Value& v);
    static std::string Load(ObjectRef& f, const JsonNode& n, LoadContext& c);
};

std::string SetComponentRef(ComponentId& id, const ComponentType& type, const Value& v);
std::string LoadComponentRef(ComponentId& id, const ComponentType& type, const JsonNode& n, LoadContext& c);

template <class T>
struct Codec<Ref<T>> {
    // Looks the name up through TypeOf, so it works only after T has registered. This is why the
    // tables store a pointer to Name and do not call it while they are being built.
    static std::string Name() { return TypeOf<T>().name; }
    static Value Get(const Ref<T>& v) { return v ? Value(v.id()) : Value(); }
    static std::string Set(Ref<T>& f, const Value& v) {
        // Works on a copy of the id together with T's declared type, and puts it back only when
        // SetComponentRef reports no error. FromIdUnchecked does no check of its own here, so that
        // call is where a mismatch has to be caught.
        ComponentId id = f.id();
        auto err = SetComponentRef(id, TypeOf<T>(), v);
        if (err.empty()) f = Ref<T>::FromIdUnchecked(id);
        return err;
    }
    static std::string Load(Ref<T>& f, const JsonNode& n, LoadContext& c) {
        // The id is written later, once the path resolves; the field is its final home.
        return LoadComponentRef(*reinterpret_cast<ComponentId*>(&f), TypeOf<T>(), n, c);
    }
};
// Load above treats a Ref as the ComponentId inside it; giving Ref another data member would break
// that cast, and this stops the build when the sizes differ.
static_assert(sizeof(Ref<Component>) == sizeof(ComponentId));

template <>
struct Codec<Binding> {
    static std::string Name() { return "binding"; }
    static Value Get(const Binding& b);
    // Refuses whatever it is given, so a binding can be read at run time but changed only by
    // loading.
    static std::string Set(Binding&, const Value&) { return "bindings are set in scene files"; }
    static std::string Load(Binding& f, const JsonNode& n, LoadContext& c);
};

template <class E>
struct Codec<std::vector<E>> {
    static std::string Name() { return "list of " + Codec<E>::Name(); }
    static Value Get(const std::vector<E>& v) {
        ValueList list;
        list.reserve(v.size());
        for (auto& e : v) list.push_back(Codec<E>::Get(e));
        return list;
    }
    static std::string Set(std::vector<E>& f, const Value& v) {
        auto* list = v.As<ValueList>();
        if (!list) return detail::Expected("a list", v.KindName());
        // Entries are converted into a separate list, so one bad entry leaves the field untouched.
        // Messages nest with the position counted from zero, as in "entry 2: expected a number,
        // found text".
        std::vector<E> next(list->size());
        for (std::size_t i = 0; i < list->size(); ++i)
            if (auto err = Codec<E>::Set(next[i], (*list)[i]); !err.empty()) return fmt::format("entry {}: {}", i, err);
        f = std::move(next);
        return "";
    }
    static std::string Load(std::vector<E>& f, const JsonNode& n, LoadContext& c) {
        if (n.kind != JsonNode::Kind::Array) return detail::Expected("an array", n.KindName());
        // Sized once before the entries load: deferred references keep pointing at the entries.
        f.clear();
        f.resize(n.items.size());
        for (std::size_t i = 0; i < n.items.size(); ++i)
            if (auto err = Codec<E>::Load(f[i], n.items[i], c); !err.empty())
                return fmt::format("entry {}: {}", i, err);
        return "";
    }
};

// Declared ahead of its definition because RecordTableOf and the record codec's constraint both
// name it.
template <class S>
class RecordBuilder;

// Plain records (structs) declare their fields with a static DeclareRecord(RecordBuilder<S>&).
template <class S>
const RecordTable& RecordTableOf() {
    // Built once, on first use, and shared by later calls; C++ makes this initialisation
    // thread-safe. MakeField only stores functions and does not run them, so a record holding a
    // list of its own type does not re-enter this initialiser.
    static const RecordTable table = [] {
        RecordTable t;
        RecordBuilder<S> builder(t);
        S::DeclareRecord(builder);
        return t;
    }();
    return table;
}

// These three work on a void pointer, so self must point at the very struct type the table was
// built for; the record codec below pairs the two.
std::string LoadRecord(void* self, const RecordTable& table, const JsonNode& n, LoadContext& c);
Value GetRecord(const void* self, const RecordTable& table);
std::string SetRecord(void* self, const RecordTable& table, const Value& v);

// Picks up class types that offer a static DeclareRecord. A struct without one matches no
// specialisation and is rejected by the undefined primary template.
template <class S>
    struct Codec < S,
    std::enable_if_t < std::is_class_v<S>&& requires(RecordBuilder<S>& b) {
    S::DeclareRecord(b);
} >> {static std::string Name(){return RecordTableOf<S>().name;
}  // namespace quill
static Value Get(const S& v) { return GetRecord(&v, RecordTableOf<S>()); }
static std::string Set(S& f, const Value& v) { return SetRecord(&f, RecordTableOf<S>(), v); }
static std::string Load(S& f, const JsonNode& n, LoadContext& c) { return LoadRecord(&f, RecordTableOf<S>(), n, c); }
}
;

// Fallback for types that hold no references. A new field type that does contain ids needs its own
// overload, or it will land here without any error and its copies will keep pointing at the
// original objects.
template <class M>
void RemapRefs(M&, const Remapper&) {}
inline void RemapRefs(ObjectRef& r, const Remapper& m) { r = ObjectRef(m.object(r.id())); }
template <class T>
void RemapRefs(Ref<T>& r, const Remapper& m) {
    r = Ref<T>::FromIdUnchecked(m.component(r.id()));
}
// Both ids have to be translated; changing only one would leave the binding split between the copy
// and the original.
inline void RemapRefs(Binding& b, const Remapper& m) {
    b.target = m.component(b.target);
    b.object = m.object(b.object);
}
template <class E>
void RemapRefs(std::vector<E>& v, const Remapper& m) {
    for (auto& e : v) RemapRefs(e, m);
}
// The constraint makes this overload win over the fallback for declared records. It visits only
// the fields named in DeclareRecord, so a reference left out there is not remapped.
template <class S>
requires requires(RecordBuilder<S>& b) { S::DeclareRecord(b); }
void RemapRefs(S& s, const Remapper& m) {
    for (auto& f : RecordTableOf<S>().fields) f.remap(&s, m);
}

// Wraps one member pointer in the functions of a FieldInfo. The void pointers passed in must have
// come from an Owner pointer, because they are cast straight back; a pointer to a base class could
// have a different address.
template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    // Stores the function, not its result, because Name of a Ref needs the target type to be
    // registered, which may not have happened yet.
    f.typeName = &Codec<M>::Name;
    f.get = [member](const void* self) { return Codec<M>::Get(static_cast<const Owner*>(self)->*member); };
    f.set = [member](void* self, const Value& v) { return Codec<M>::Set(static_cast<Owner*>(self)->*member, v); };
    f.load = [member](void* self, const JsonNode& n, LoadContext& c) {
        return Codec<M>::Load(static_cast<Owner*>(self)->*member, n, c);
    };
    f.copy = [member](void* self, const void* from, const Remapper& m) {
        auto& field = static_cast<Owner*>(self)->*member;
        // The whole value is copied first and the references are translated afterwards, in place,
        // since the remapper is given the ids of the originals. For lists and records RemapRefs
        // then walks down into the parts.
        field = static_cast<const Owner*>(from)->*member;
        RemapRefs(field, m);
    };
    // Translates references without copying. Records use it for their inner fields, whose values
    // have already been copied as part of the whole struct.
    f.remap = [member](void* self, const Remapper& m) { RemapRefs(static_cast<Owner*>(self)->*member, m); };
    return f;
}

// Handed to S::DeclareRecord to fill a RecordTable. Calls can be chained, and fields are stored in
// the order they are declared.
template <class S>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordTable& table) : table_(table) {}
    RecordBuilder& Name(std::string name) {
        table_.name = std::move(name);
        return *this;
    }
    template <class M>
    RecordBuilder& Field(std::string name, M S::*member) {
        table_.fields.push_back(MakeField<S, M>(std::move(name), member));
        return *this;
    }

private:
    RecordTable& table_;
};

template <class A>
using ArgType = std::remove_cvref_t<A>;

// Classifies an argument after const and reference are stripped, so const std::string& counts as
// String. bool is tested first because it is also an integral type, and Ref<T> arrives at the
// final branch.
template <class A>
constexpr ArgKind ArgKindOf() {
    using T = ArgType<A>;
    if constexpr (std::is_same_v<T, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<T>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<T, ObjectRef>)
        return ArgKind::Object;
    else
        return ArgKind::Component;
}

// Stands in where there is no scene to resolve paths against. Defer drops the callback and records
// an error, which parseArg must look at separately because the codec's own Load may already have
// returned success.
class NullLoadContext final : public LoadContext {
public:
    std::string error;
    void Defer(int, std::string, std::function<std::string(const ResolvedTarget&)>) override {
        error = "an object argument cannot be bound here";
    }
};

// Whether a static field may be written from outside the type (`set Type::field`). The
// single-instance references are read-only: the component sets them itself when created.
enum class StaticAccess { ReadWrite, ReadOnly };

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // A static field of the type, reached as `Type::field` with or without an instance.
    template <class M>
    TypeBuilder& Static(std::string name, M* variable, StaticAccess access = StaticAccess::ReadWrite) {
        using Plain = std::remove_const_t<M>;
        FieldInfo f = StaticInfo<Plain>(std::move(name));
        // Captures the variable's address and ignores the object pointer, so the field works
        // without an instance.
        f.get = [variable](const void*) { return Codec<Plain>::Get(*variable); };
        if constexpr (std::is_const_v<M>) access = StaticAccess::ReadOnly;
        // Has to be if constexpr: for a const variable the call to Codec::Set would not compile.
        // Leaving f.set empty is the signal for AddStatic to install the read-only message.
        if constexpr (!std::is_const_v<M>)
            if (access == StaticAccess::ReadWrite)
                f.set = [variable](void*, const Value& v) { return Codec<Plain>::Set(*variable, v); };
        return AddStatic(std::move(f));
    }
    // A static flag or counter that another thread may touch: read and written whole.
    template <class M>
    TypeBuilder& Static(std::string name, std::atomic<M>* variable, StaticAccess access = StaticAccess::ReadWrite) {
        FieldInfo f = StaticInfo<M>(std::move(name));
        f.get = [variable](const void*) { return Codec<M>::Get(variable->load()); };
        if (access == StaticAccess::ReadWrite)
            f.set = [variable](void*, const Value& v) {
                // The codec needs an ordinary variable to write to, so the conversion happens on a
                // local copy and the atomic is stored only on success.
                M next = variable->load();
                auto err = Codec<M>::Set(next, v);
                if (err.empty()) variable->store(next);
                return err;
            };
        return AddStatic(std::move(f));
    }

    template <class M, class Base>
    TypeBuilder& Field(std::string name, M Base::*member) {
        static_assert(std::is_base_of_v<Base, T>);
        // The member may belong to a base class. Converting it to a member pointer of T lets
        // MakeField cast the void pointer to T and leaves any base offset to the compiler.
        type_.fields.push_back(MakeField<T, M>(std::move(name), static_cast<M T::*>(member)));
        last_ = Last::Field;
        return *this;
    }

    // A field read and written through accessors, for values the component keeps in range.
    template <class M, class B1, class B2>
    TypeBuilder& Property(std::string name, M (B1::*getter)() const, void (B2::*setter)(M)) {
        static_assert(std::is_arithmetic_v<M> || std::is_same_v<M, std::string> || std::is_same_v<M, glm::vec2> ||
                          std::is_same_v<M, glm::vec3> || std::is_same_v<M, glm::vec4>,
                      "properties hold plain values");
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &Codec<M>::Name;
        f.get = [getter](const void* self) { return Codec<M>::Get((static_cast<const T*>(self)->*getter)()); };
        f.set = [setter](void* self, const Value& v) {
            // The setter runs only when the conversion succeeds, so it never sees a value from a
            // refused input.
            M tmp{};
            auto err = Codec<M>::Set(tmp, v);
            if (err.empty()) (static_cast<T*>(self)->*setter)(tmp);
            return err;
        };
        f.load = [setter](void* self, const JsonNode& n, LoadContext& c) {
            M tmp{};
            auto err = Codec<M>::Load(tmp, n, c);
            if (err.empty()) (static_cast<T*>(self)->*setter)(tmp);
            return err;
        };
        // Copies through the accessors, so the setter's limits and side effects also apply to the
        // copy. The permitted types hold no references, hence the empty remap that follows.
        f.copy = [getter, setter](void* self, const void* from, const Remapper&) {
            (static_cast<T*>(self)->*setter)((static_cast<const T*>(from)->*getter)());
        };
        f.remap = [](void*, const Remapper&) {};
        type_.fields.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    // A value the component only reports (`AudioSource.isPlaying`): readable by the runner and
    // in dumps; writing it, in a scene file or a scenario, is an error.
    template <class M, class B1>
    TypeBuilder& ReadOnly(std::string name, M (B1::*getter)() const) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &Codec<M>::Name;
        f.get = [getter](const void* self) { return Codec<M>::Get((static_cast<const T*>(self)->*getter)()); };
        // Built before the lambdas so that each holds its own copy of the text and does not depend
        // on f, which is moved into the table.
        const std::string message = f.name + " can only be read";
        f.set = [message](void*, const Value&) { return message; };
        f.load = [message](void*, const JsonNode&, LoadContext&) { return message; };
        // Must still be callable, as code that copies a component goes through the table; there is
        // simply nothing to write for a reported value.
        f.copy = [](void*, const void*, const Remapper&) {};
        f.remap = [](void*, const Remapper&) {};
        type_.fields.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    // Marks the field or operation declared just before as naming a sound clip (a text field,
    // or an operation's text argument), so that `quillenmoor check` reports names with no file.
    // The last property is a view of other fields (where an element sits on the screen, say):
    // a copy of the component takes those fields and leaves the view to follow from them, as
    // setting it on the copy would move the copy by where the original was laid out.
    TypeBuilder& Derived() {
        // Replaces only the copy step. Reading, setting and loading the property keep working as
        // declared.
        if (last_ == Last::Field && !type_.fields.empty())
            type_.fields.back().copy = [](void*, const void*, const Remapper&) {};
        return *this;
    }

    // Relies on last_ to know which table to mark, so chain it directly after the declaration it
    // describes.
    TypeBuilder& NamesClip() {
        if (last_ == Last::Field && !type_.fields.empty()) type_.fields.back().clip = true;
        if (last_ == Last::Method && !type_.methods.empty()) type_.methods.back().clipArg = true;
        return *this;
    }

    template <class R, class Base, class... A>
    TypeBuilder& Method(std::string name, R (Base::*fn)(A...)) {
        static_assert(std::is_base_of_v<Base, T>);
        return Add<R, A...>(std::move(name), [fn](T* o, A... a) -> R { return (o->*fn)(a...); });
    }
    // A pointer to a const member function is a distinct type that the overload above does not
    // match, so const operations need their own.
    template <class R, class Base, class... A>
    TypeBuilder& Method(std::string name, R (Base::*fn)(A...) const) {
        static_assert(std::is_base_of_v<Base, T>);
        return Add<R, A...>(std::move(name), [fn](T* o, A... a) -> R { return (o->*fn)(a...); });
    }

private:
    template <class M>
    FieldInfo StaticInfo(std::string name) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &Codec<M>::Name;
        return f;
    }
    TypeBuilder& AddStatic(FieldInfo f) {
        // An empty set means the caller decided on read-only; it is replaced by a function
        // returning a message such as "Type::field is read-only", so set can be called without
        // testing it first.
        if (!f.set) {
            const std::string what = fmt::format("{}::{} is read-only", type_.name, f.name);
            f.set = [what](void*, const Value&) { return what; };
        }
        f.load = [](void*, const JsonNode&, LoadContext&) {
            return std::string("a static field is not set in scene files");
        };
        // Statics belong to the type, so copying or remapping one instance must not touch them.
        f.copy = [](void*, const void*, const Remapper&) {};
        f.remap = [](void*, const Remapper&) {};
        type_.statics.push_back(std::move(f));
        return *this;
    }

    // Builds the MethodInfo for a call with no argument or one. parseArg turns JSON into a Value,
    // checkArg does the same from another Value, and invoke performs the call; the compile-time
    // branches keep each variant from instantiating code that does not fit its signature.
    template <class R, class... A, class F>
    TypeBuilder& Add(std::string name, F call) {
        static_assert(sizeof...(A) <= 1, "bound operations take at most one argument");
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (sizeof...(A) == 0) {
            m.invoke = [call](void* self, const Value&) -> Value {
                auto* obj = static_cast<T*>(self);
                if constexpr (std::is_void_v<R>) {
                    call(obj);
                    return {};
                } else {
                    // Reference and const are stripped from the result type because codecs exist
                    // only for plain types; the caller receives a Value, with none standing for a
                    // void result.
                    return Codec<std::remove_cvref_t<R>>::Get(call(obj));
                }
            };
            m.parseArg = [](const JsonNode&, Value&) { return std::string("takes no argument"); };
            m.checkArg = [](const Value& in, Value&) {
                return in.IsNone() ? std::string() : std::string("takes no argument");
            };
        } else {
            using Arg = ArgType<std::tuple_element_t<0, std::tuple<A...>>>;
            m.arg = ArgKindOf<Arg>();
            m.argTypeName = &Codec<Arg>::Name;
            m.invoke = [call](void* self, const Value& v) -> Value {
                // The conversion's message is not passed on here, and a Value that does not fit
                // leaves arg at its default. Errors are reported by parseArg and checkArg, so
                // arguments should go through one of them first.
                Arg arg{};
                Codec<Arg>::Set(arg, v);
                auto* obj = static_cast<T*>(self);
                if constexpr (std::is_void_v<R>) {
                    call(obj, arg);
                    return {};
                } else {
                    return Codec<std::remove_cvref_t<R>>::Get(call(obj, arg));
                }
            };
            m.parseArg = [](const JsonNode& n, Value& out) {
                Arg arg{};
                NullLoadContext context;
                auto err = Codec<Arg>::Load(arg, n, context);
                // A reference that tried to defer would otherwise look like a success holding an
                // empty target.
                if (err.empty()) err = context.error;
                if (err.empty()) out = Codec<Arg>::Get(arg);
                return err;
            };
            m.checkArg = [](const Value& in, Value& out) {
                Arg arg{};
                auto err = Codec<Arg>::Set(arg, in);
                // Hands back the value as the argument's own type sees it: for an int argument,
                // 3.0 comes out as the integer 3 while 2.5 returns an error and leaves out
                // unchanged.
                if (err.empty()) out = Codec<Arg>::Get(arg);
                return err;
            };
        }
        type_.methods.push_back(std::move(m));
        last_ = Last::Method;
        return *this;
    }

    ComponentType& type_;
    // Tells Derived and NamesClip which table holds the entry they modify. Static does not update
    // it, so neither of them applies to a static field.
    enum class Last { None, Field, Method } last_ = Last::None;
};

namespace detail {
// Makes Declare optional: a type without it is registered with no fields or methods of its own.
template <class T>
concept HasDeclare = requires(TypeBuilder<T>& b) {
    T::Declare(b);
};
}  // namespace detail

template <class T>
bool RegisterComponentType(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->create = [] { return std::unique_ptr<Component>(new T()); };
    // A dynamic_cast, so objects of classes derived from T count as instances too.
    type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // Yields the T pointer that the field functions cast back to. The static_cast does no check,
    // so the component must already be known to be a T.
    type->self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    // Detects an override at compile time. If T does not redeclare Update, &T::Update has the base
    // type void (Component::*)(); an override in T or in a class between them changes the class in
    // that type and sets the flag. The overrides must therefore be accessible here and not
    // overloaded, or taking their address fails to compile.
    type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    type->handlesPointer = !std::is_same_v<decltype(&T::OnPointerDown), void (Component::*)(const PointerEvent&)> ||
                           !std::is_same_v<decltype(&T::OnDrag), void (Component::*)(const PointerEvent&)> ||
                           !std::is_same_v<decltype(&T::OnPointerUp), void (Component::*)(const PointerEvent&)>;
    if constexpr (detail::HasDeclare<T>) {
        TypeBuilder<T> builder(*type);
        T::Declare(builder);
    }
    // Must come before the move below, after which type is null. It also comes after Declare, so
    // Declare itself must not call TypeOf<T>().
    TypeSlot<T>::type = type.get();
    ComponentType::Register(std::move(type));
    return true;
}

}  // namespace quill

// Registers a component type under its class name; place it in the class's .cpp file.
#define QUILL_COMPONENT(T) \
    [[maybe_unused]] static const bool quillRegistered_##T = ::quill::RegisterComponentType<T>(#T);
