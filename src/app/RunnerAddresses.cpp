// What an address names: roots, tags, statics, button bindings, children, list entries, fields
// and the built-in properties of objects and components, each with a way to write it back.
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "app/RunnerTarget.h"
#include "platform/media/Animator.h"
#include "platform/ui/Ui.h"

namespace quill {

using namespace scenario;

namespace {

using Target = Runner::Target;
using Writer = std::function<std::string(const quill::Value&)>;

// The helpers in this namespace are not members of Runner and cannot call its Error, so they throw
// RunnerError themselves. Being noreturn lets MemberOfValue end on a refusal without returning a
// target.
[[noreturn]] void Refuse(const std::string& message) { throw RunnerError{message}; }

// A field of a record (`#Probe.entries[0].fare`), written back through the record's holder.
std::optional<Target> RecordField(const Target& on, const ValueRecord& record, const std::string& name) {
    // The pairs are searched in order and the first one with this name is taken.
    for (auto& [k, v] : record) {
        if (k != name) continue;
        // An empty writer marks the target as read-only, and `set` tests for that. A field is
        // therefore writable only when the record holding it is.
        Writer write;
        if (on.write)
            write = [record, name, parent = on.write](const quill::Value& next) {
                // The holder can only be written whole, so the writer sends back a copy of the
                // record with one field replaced. For `#Probe.entries[0].fare` the new record goes
                // to the list entry's writer, which sends a new list to the writer of `entries`.
                // The copy dates from when the address was resolved, so write before anything else
                // changes the record.
                ValueRecord changed = record;
                for (auto& [key, value] : changed)
                    if (key == name) value = next;
                // The parent's answer is passed on as it is: an empty string means written, any
                // other text is the reason for refusal.
                return parent(changed);
            };
        return Target::Val(v, std::move(write));
    }
    return std::nullopt;
}

// A component of a vector: `#Horse.position.y`, written back through the vector.
std::optional<Target> VectorAxis(const Target& on, const std::string& name) {
    // The position of a letter here is the index of the component, so `y` gives 1.
    static constexpr std::string_view kAxes = "xyzw";
    const auto axis = kAxes.find(name);
    // The length test is needed because `find` also locates longer pieces and the empty name: "xy"
    // and "" would both come out as 0.
    if (name.size() != 1 || axis == std::string_view::npos) return std::nullopt;
    auto component = [&](auto vector) -> std::optional<Target> {
        // `z` is index 2, which a vector of length 2 does not have, so the name counts as unknown
        // there.
        if (int(axis) >= vector.length()) return std::nullopt;
        Writer write;
        if (on.write)
            write = [vector, axis, parent = on.write](const quill::Value& next) mutable {
                // A value of the wrong kind is refused by returning text, not by throwing, so that
                // the caller can put the full address in front of it.
                if (!next.IsNumber()) return std::string("a vector component is a number");
                // The change is made in the captured copy, which is why the lambda is mutable. The
                // other components go back to the parent with the values they had when the address
                // was resolved.
                vector[int(axis)] = float(next.Number());
                return parent(vector);
            };
        return Target::Val(double(vector[int(axis)]), std::move(write));
    };
    if (auto* v2 = on.value.As<glm::vec2>()) return component(*v2);
    if (auto* v3 = on.value.As<glm::vec3>()) return component(*v3);
    if (auto* v4 = on.value.As<glm::vec4>()) return component(*v4);
    return std::nullopt;
}

// Reached for a step taken on a value, such as the `.y` after `#Horse.position`. Record fields are
// tried before vector axes, and a name that fits neither is an error, not none.
Target MemberOfValue(const Target& on, const std::string& name) {
    if (auto* r = on.value.As<ValueRecord>())
        if (auto t = RecordField(on, *r, name)) return *t;
    if (auto t = VectorAxis(on, name)) return *t;
    Refuse(fmt::format("a {} has no '{}'", on.value.KindName(), name));
}

// Offers `state`, which has no writer, and `bool.` followed by a parameter name. The writer holds
// the animator by reference, so the target must be used while the animator still exists.
std::optional<Target> AnimatorProperty(Animator& a, const std::string& name) {
    if (name == "state") return Target::Val(a.state());
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    if (name.rfind("bool.", 0) != 0) return std::nullopt;
    // Drops the five characters of "bool.", so `bool.run` asks for the parameter `run`.
    const std::string param = name.substr(5);
    return Target::Val(a.GetBool(param), [&a, param](const quill::Value& v) {
        auto* b = v.As<bool>();
        if (!b) return std::string("a bool parameter is true or false");
        a.SetBool(param, *b);
        return std::string();
    });
}

// A declared field of a component, or a property every component of its kind has.
std::optional<Target> PropertyOfComponent(Component& c, const std::string& name) {
    // Tested before the declared fields, so a component type that declares its own `enabled` is
    // still answered with the built-in one.
    if (name == "enabled")
        return Target::Val(c.enabled(), [&c](const quill::Value& v) {
            auto* b = v.As<bool>();
            if (!b) return std::string("enabled is true or false");
            c.SetEnabled(*b);
            return std::string();
        });
    // Declared fields come before the built-in names below: a Text subclass with a field called
    // `text` would have that field read and written instead.
    if (const FieldInfo* f = c.type().FindField(name)) {
        // The accessors of FieldInfo work on this untyped pointer, which the type derives from the
        // component. The writer keeps it raw, so it holds only as long as the component lives.
        void* self = c.type().self(c);
        return Target::Val(f->get(self), [f, self](const quill::Value& v) { return f->set(self, v); });
    }
    // The cast also accepts classes derived from Text. The name is tested along with it, so that a
    // Text asked for something else falls through to the checks below.
    if (auto* t = dynamic_cast<Text*>(&c); t && name == "text")
        return Target::Val(t->text, [t](const quill::Value& v) {
            auto* s = v.As<std::string>();
            if (!s) return std::string("text is a text");
            t->text = *s;
            return std::string();
        });
    // Only the alpha channel is replaced; the red, green and blue of the image stay as they are.
    if (auto* img = dynamic_cast<Image*>(&c); img && name == "alpha")
        return Target::Val(double(img->color.a), [img](const quill::Value& v) {
            if (!v.IsNumber()) return std::string("alpha is a number");
            img->color.a = float(v.Number());
            return std::string();
        });
    if (auto* a = dynamic_cast<Animator*>(&c)) return AnimatorProperty(*a, name);
    return std::nullopt;
}

// Makes the writer for the three vector properties of an object. `rotation` is looked at first, so
// `local` matters only for positions. The object is held by reference and must outlive the writer.
Writer TransformWriter(GameObject& o, bool local, bool rotation) {
    return [&o, local, rotation](const quill::Value& v) {
        auto* p = v.As<glm::vec3>();
        if (!p) return std::string("expected a vector (x, y, z)");
        if (rotation)
            o.transform().SetEulerAngles(*p);
        else if (local)
            o.transform().SetLocalPosition(*p);
        else
            o.transform().SetPosition(*p);
        return std::string();
    };
}

// Properties given without a writer (`shown`, `name`, `tag`, `parent`, `childCount`) can be read
// and compared, but a `set` on them is refused.
std::optional<Target> PropertyOfObject(GameObject& o, const std::string& name) {
    if (name == "active")
        return Target::Val(o.activeSelf(), [&o](const quill::Value& v) {
            auto* b = v.As<bool>();
            if (!b) return std::string("active is true or false");
            o.SetActive(*b);
            return std::string();
        });
    // `active` is the object's own flag and can be set; this one also depends on its ancestors, so
    // there is no single flag to write.
    if (name == "shown") return Target::Val(o.activeInHierarchy());
    if (name == "name") return Target::Val(o.name());
    if (name == "tag") return Target::Val(o.tag());
    // The parent is given as an object, not as a value, so an address can go on from it with
    // further steps.
    if (name == "parent") return Target::Of(o.parent());
    if (name == "childCount") return Target::Val(o.childCount());
    if (name == "position") return Target::Val(o.transform().position(), TransformWriter(o, false, false));
    if (name == "localPosition") return Target::Val(o.transform().localPosition(), TransformWriter(o, true, false));
    if (name == "rotation") return Target::Val(o.transform().eulerAngles(), TransformWriter(o, false, true));
    return std::nullopt;
}

// What neither the addressed component nor its object has, another component of the object may
// have; `enabled` always belongs to the component addressed.
std::optional<Target> PropertyOfSibling(GameObject& o, const Component* except, const std::string& name) {
    // An address of an object names no component, so without this line `enabled` would be answered
    // by whichever component comes first.
    if (name == "enabled") return std::nullopt;
    // The components are asked in the order the object holds them, and the first that knows the
    // name wins.
    for (auto& c : o.components())
        if (c.get() != except)
            if (auto t = PropertyOfComponent(*c, name)) return t;
    return std::nullopt;
}

// The static field `Type::name`.
Target StaticField(const AddressStep& s) {
    const ComponentType* type = ComponentType::Find(s.bindingType);
    if (!type) Refuse(fmt::format("unknown component type '{}'", s.bindingType));
    const FieldInfo* f = type->FindStatic(s.name);
    if (!f) {
        // The name exists but belongs to instances, so the message shows how to address it through
        // an object instead of calling it unknown.
        if (type->FindField(s.name))
            Refuse(fmt::format("{}::{} is not static: each {} has its own (#{}.{})", type->name, s.name, type->name,
                               type->name, s.name));
        Refuse(fmt::format("{} has no static field '{}'", type->name, s.name));
    }
    // A static field has no instance, so both accessors get a null `self`.
    return Target::Val(f->get(nullptr), [f](const quill::Value& v) { return f->set(nullptr, v); });
}

// Gives a reference, or throws for an unknown name, so callers need no null check.
const ComponentType& TypeNamed(const std::string& name) {
    const ComponentType* type = ComponentType::Find(name);
    if (!type) Refuse(fmt::format("unknown component type '{}'", name));
    return *type;
}

// Asking for an entry of something that is no list is an error, but an index outside the list
// gives none: entry 3 of a list of three can be compared with none without stopping the scenario.
Target ListEntry(const Target& t, int index) {
    auto* list = t.value.As<ValueList>();
    if (!list) Refuse(fmt::format("a {} is not a list", t.value.KindName()));
    if (index < 0 || std::size_t(index) >= list->size()) return Target();
    const auto at = std::size_t(index);
    Writer write;
    if (t.write)
        write = [entries = *list, at, parent = t.write](const quill::Value& next) {
            // As with records, the whole list is rebuilt from the copy taken at resolving time,
            // with one entry replaced, and handed to the list's own writer.
            ValueList changed = entries;
            changed[at] = next;
            return parent(changed);
        };
    return Target::Val((*list)[at], std::move(write));
}

// Searches depth first: the object itself, then the whole subtree of its first child before the
// second child is looked at. Null means that nothing below has the type.
Component* FirstInSubtree(GameObject& o, const ComponentType& type) {
    if (Component* c = o.GetComponent(type)) return c;
    for (auto* child : o.children())
        if (Component* c = FirstInSubtree(*child, type)) return c;
    return nullptr;
}

}  // namespace

// Looks from the nearest thing outwards: the component, then its object, then the components
// beside it. `position` on a component therefore reads its object's transform, while a declared
// field called `name` hides the object's name.
Runner::Target Runner::Member(const Target& on, const std::string& name) {
    using K = Target::Kind;
    // Reading a property of none is an error, although Resolve lets child and index steps on none
    // stay none.
    if (on.kind == K::None) Error(fmt::format("no '{}' on none", name));
    if (on.kind == K::Value) return MemberOfValue(on, name);
    if (on.kind == K::Component) {
        if (auto t = PropertyOfComponent(*on.component, name)) return *t;
        if (auto t = PropertyOfObject(*on.object, name)) return *t;
        if (auto t = PropertyOfSibling(*on.object, on.component, name)) return *t;
        Error(fmt::format("{} has no field or property '{}', nor its object or a component beside it",
                          on.component->type().name, name));
    }
    if (auto t = PropertyOfObject(*on.object, name)) return *t;
    // With no component addressed there is none to leave out, hence the null.
    if (auto t = PropertyOfSibling(*on.object, nullptr, name)) return *t;
    Error(fmt::format("{} has no property '{}', nor a component with it", PathOf(on.object), name));
}

// The first button, in scene order, with a click binding that calls `Type.Method` (with that
// argument, when one is given).
Runner::Target Runner::ButtonBound(const AddressStep& s) {
    const std::string call = s.bindingType + "." + s.bindingMethod;
    // Called only for its refusal: a misspelt type would otherwise look like a button that does
    // not exist.
    TypeNamed(s.bindingType);
    std::optional<quill::Value> arg;
    // The argument may itself be an address, in which case this resolves it before the search
    // begins.
    if (s.bindingArg) arg = ToValue(*s.bindingArg);
    for (Button* b : session_.engine().FindObjectsOfType<Button>(true)) {
        for (auto& bind : b->onClick) {
            if (bind.call != call) continue;
            // Arguments are compared by their display text, and numbers by value as well, so an
            // integer and a fraction of equal size match even if they print differently.
            if (arg && ToDisplayString(bind.arg) != ToDisplayString(*arg) &&
                !(bind.arg.IsNumber() && arg->IsNumber() && bind.arg.Number() == arg->Number()))
                continue;
            return Target::Of(&b->gameObject());
        }
    }
    return Target();
}

Runner::Target Runner::Resolve(const Address& address) { return Resolve(address, address.steps.size()); }

// Walks the first `count` steps from left to right, each working on the target the previous one
// left. `call` passes one less than the full number, because its last step names an operation.
Runner::Target Runner::Resolve(const Address& address, std::size_t count) {
    RequireApp();
    Engine& engine = session_.engine();
    using K = AddressStep::Kind;
    // For both of these kinds `object` is set, a component target carrying the object it sits on.
    const auto isThing = [](const Target& t) {
        return t.kind == Target::Kind::Object || t.kind == Target::Kind::Component;
    };
    Target t;
    for (std::size_t i = 0; i < count; ++i) {
        const AddressStep& s = address.steps[i];
        switch (s.kind) {
            case K::RootName: t = Target::Of(engine.FindRoot(s.name)); break;
            case K::Tag: t = Target::Of(engine.FindWithTag(s.name)); break;
            case K::Static: t = StaticField(s); break;
            case K::FirstOfType: t = Target::Of(engine.FindFirstComponent(TypeNamed(s.name), true)); break;
            case K::ButtonBinding: t = ButtonBound(s); break;
            // A missing link is not an error here: none stays none through the following child
            // steps, so a whole path can be tested for absence. Only a value, which cannot have
            // children, is refused.
            case K::ChildName:
                if (isThing(t))
                    t = Target::Of(t.object->FindChild(s.name));
                else if (t.kind != Target::Kind::None)
                    Error(fmt::format("a {} has no children", t.value.KindName()));
                break;
            case K::Index:
                // The same step picks an entry from a list value, or a child by its position from
                // an object.
                if (t.kind == Target::Kind::Value)
                    t = ListEntry(t, s.index);
                else if (t.kind != Target::Kind::None)
                    t = Target::Of(t.object->GetChild(s.index));
                break;
            case K::SubtreeType: {
                const ComponentType& type = TypeNamed(s.name);
                // Starting from none or from a value gives none.
                t = isThing(t) ? Target::Of(FirstInSubtree(*t.object, type)) : Target();
                break;
            }
            case K::Member: t = Member(t, s.name); break;
        }
    }
    return t;
}

// Turns a literal of the script into a value for writers, arguments and comparisons. An address is
// resolved at this moment, so it yields what the app holds now, not when the script was read.
quill::Value Runner::ToValue(const Literal& l) {
    switch (l.kind) {
        case Literal::Kind::None: return {};
        case Literal::Kind::Bool: return l.boolean;
        // Integers keep their own type instead of passing through a double.
        case Literal::Kind::Number: return l.integral ? quill::Value(l.integer) : quill::Value(l.number);
        case Literal::Kind::Text: return l.text;
        case Literal::Kind::Vector: return l.vector;
        case Literal::Kind::Address: {
            Target t = Resolve(l.address);
            // A value cannot hold an object or component itself, so its id stands for it.
            if (t.kind == Target::Kind::Component) return t.component->id();
            if (t.kind == Target::Kind::Object) return t.object->id();
            return t.value;
        }
    }
    return {};
}

// An address of a component is accepted too and means the object it sits on. Anything else, none
// included, is an error quoting the address as written.
GameObject& Runner::ObjectOf(const Address& a) {
    Target t = Resolve(a);
    if (t.kind != Target::Kind::Object && t.kind != Target::Kind::Component)
        Error(fmt::format("{} is not an object (found {})", a.text, t.Display()));
    return *t.object;
}

// An address is resolved afresh on each call, which is what lets `move` follow a target that is
// itself moving.
glm::vec3 Runner::PointOf(const Destination& d) {
    if (auto* v = std::get_if<glm::vec3>(&d)) return *v;
    return ObjectOf(std::get<Address>(d)).transform().position();
}

}  // namespace quill
