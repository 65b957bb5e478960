/*
 * Plays parsed scenario commands against a session, one after another, and reports the outcome.
 * Execute picks the branch for a command's type; addresses in it go through Resolve, which walks
 * their steps to a Target, and conditions go through Evaluate. Time passes only through Frame, so
 * commands that call it are the ones that let the app run. A failed expectation is remembered and
 * play goes on, while a thrown error ends the scenario. Marks into the session's event, log and
 * audio lists decide which entries an expectation can see.
 */
#include "app/Runner.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <regex>

#include <fmt/format.h>

#include "platform/core/Random.h"
#include "platform/core/SceneLibrary.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/services/LocalDateTime.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/standins/AdService.h"
#include "platform/standins/AnalyticsService.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

using namespace scenario;

// What an address leads to. `kind` says which members hold something: a Component target also
// carries its object, a Value target only `value`. An empty `write` means the place is read-only;
// otherwise it stores a new value and returns an error text, which is empty on success.
struct Runner::Target {
    enum class Kind { None, Object, Component, Value } kind = Kind::None;
    GameObject* object = nullptr;
    Component* component = nullptr;
    quill::Value value;
    std::function<std::string(const quill::Value&)> write;

    // A null pointer gives a None target, so a search that finds nothing needs no check of its
    // own.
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
    // Wraps a value together with the way to write it back. A reference whose object is gone
    // resolves to None but keeps its writer, so an empty reference field can still be assigned.
    static Target Val(quill::Value v, std::function<std::string(const quill::Value&)> w = {}) {
        Target t;
        // A reference held in a field is the object or component it points at.
        if (auto* id = v.As<ObjectId>()) {
            t = Of(HandleTable::Resolve(*id));
        } else if (auto* cid = v.As<ComponentId>()) {
            t = Of(HandleTable::Resolve(*cid));
        } else {
            // The kind is read before the value is moved out in the next step; after the move, `v`
            // could no longer tell whether it was empty.
            t.kind = v.IsNone() ? Kind::None : Kind::Value;
            t.value = std::move(v);
        }
        // Set last, because the reference branches replace the whole target and would drop a
        // writer set earlier.
        t.write = std::move(w);
        return t;
    }
    // The text shown as "found" in messages. A component reads as its object's path, a # and its
    // type name, for example /Canvas/Mount#Button.
    std::string Display() const {
        switch (kind) {
            case Kind::None: return "none";
            case Kind::Object: return PathOf(object);
            case Kind::Component: return PathOf(object) + "#" + component->type().name;
            default: return ToDisplayString(value);
        }
    }
};

namespace {

// Carries a message from Error up to Run. It is not a std::exception, so Run needs a separate
// handler for it.
struct RunnerError {
    std::string message;
};

// A name the file system refuses (too long, a component that is not a folder) names no file.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// How long a `move` may go without getting closer before it ends.
constexpr double kMoveStallSeconds = 0.5;

// Lists the declared fields beside the type and the enabled flag. The field getters take an
// untyped pointer, which has to come from the type's own self(). A declared field called "type" or
// "enabled" would replace the entry made here.
nlohmann::json DumpComponent(Component& c) {
    nlohmann::json j = {{"type", c.type().name}, {"enabled", c.enabled()}};
    void* self = c.type().self(c);
    for (auto& f : c.type().fields) j[f.name] = ToJson(f.get(self));
    return j;
}

// Children appear by name only, so a dump covers one object and does not grow with the tree below
// it; the components are written out in full.
nlohmann::json DumpObject(GameObject& o) {
    nlohmann::json children = nlohmann::json::array();
    for (auto* child : o.children()) children.push_back(child->name());
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : o.components()) components.push_back(DumpComponent(*c));
    const glm::vec3 p = o.transform().position(), r = o.transform().eulerAngles();
    return {{"name", o.name()},
            {"path", PathOf(&o)},
            {"tag", o.tag()},
            {"layer", o.layer()},
            {"active", o.activeSelf()},
            {"shown", o.activeInHierarchy()},
            {"position", {p.x, p.y, p.z}},
            {"rotation", {r.x, r.y, r.z}},
            {"children", children},
            {"components", components}};
}

// The bound is inclusive, and a NaN on either side gives false because such a comparison does not
// hold.
bool Near(double a, double b, double tol) { return std::abs(a - b) <= tol; }

// Used for preferences and the volume. Only Near looks at the tolerance; the other operators
// compare exactly.
bool CompareNumbers(double have, CompareOp op, double want, double tolerance) {
    switch (op) {
        case CompareOp::Equal: return have == want;
        case CompareOp::NotEqual: return have != want;
        case CompareOp::Less: return have < want;
        case CompareOp::LessEqual: return have <= want;
        case CompareOp::Greater: return have > want;
        case CompareOp::GreaterEqual: return have >= want;
        case CompareOp::Near: return Near(have, want, tolerance);
    }
    return false;
}

// A stored or shown text in quotes; bytes that are not UTF-8 show as U+FFFD instead of ending the run.
std::string Quoted(const std::string& text) {
    // Quotes and line breaks inside the text come out escaped, so a message stays on one line.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Runner::Runner(Session& session, const Script& script) : session_(session), script_(script) {}

// Ends the scenario. It does not return, and callers depend on that: Member and Evaluate have no
// return statement after their last Error.
void Runner::Error(const std::string& message) { throw RunnerError{message}; }

// Records a failed expectation and lets the run continue. Run turns the flag into its result after
// the last command, so one run can report several failures.
void Runner::Fail(int line, const std::string& message) {
    failed_ = true;
    std::cerr << fmt::format("{}:{}: {}\n", script_.file, line, message);
}

void Runner::RequireApp() {
    if (!session_.running()) Error("the app is not running: `start` it first");
}

// The one place where the session is stepped. The hook runs after the step, so it sees the state
// the frame has produced.
void Runner::Frame() {
    session_.Step(frameTime);
    if (afterFrame) afterFrame(session_);
}

// Takes one `.name` step from a target. The result of a value step carries a writer built on the
// writer of the value it came from, so a change deep inside travels outward until a field or
// property setter takes the whole value. Setting y to 5 on a position (1, 2, 3) ends as
// SetPosition with (1, 5, 3).
Runner::Target Runner::Member(const Target& on, const std::string& name) {
    using K = Target::Kind;
    // Asking for a member of nothing is an error, whereas an address that ends in nothing is a
    // result that can be compared with none.
    if (on.kind == K::None) Error(fmt::format("no '{}' on none", name));
    if (on.kind == K::Value) {
        if (auto* r = on.value.As<ValueRecord>())
            for (auto& [k, v] : *r)
                if (k == name) {
                    // A field of a record in a list is written back through the list's field.
                    std::function<std::string(const quill::Value&)> write;
                    // A record that came from a read-only place gives read-only fields. The writer
                    // holds its own copy of the record, so it puts back the other fields as they
                    // were when the address was resolved.
                    if (on.write)
                        write = [record = *r, name, parent = on.write](const quill::Value& next) {
                            ValueRecord changed = record;
                            for (auto& [key, value] : changed)
                                if (key == name) value = next;
                            // The parent's error text is passed on, so a refusal by the outer
                            // field reaches the script line.
                            return parent(changed);
                        };
                    return Target::Val(v, std::move(write));
                }
        // A component of a vector: `#Horse.position.y`, written back through the vector.
        static constexpr std::string_view kAxes = "xyzw";
        // The length check matters because find looks for a substring: "xy" would match at 0, and
        // so would an empty name.
        if (const auto axis = kAxes.find(name); name.size() == 1 && axis != std::string_view::npos) {
            auto component = [&](auto vector) -> std::optional<Target> {
                // A vec2 has no z or w and a vec3 has no w; the caller then reports that the value
                // lacks the member.
                if (int(axis) >= vector.length()) return std::nullopt;
                std::function<std::string(const quill::Value&)> write;
                if (on.write)
                    write = [vector, axis, parent = on.write](const quill::Value& next) mutable {
                        // The captured vector is changed in place, which is why the lambda is
                        // mutable. Other components keep the value they had when the address was
                        // resolved.
                        if (!next.IsNumber()) return std::string("a vector component is a number");
                        vector[int(axis)] = float(next.Number());
                        return parent(vector);
                    };
                return Target::Val(double(vector[int(axis)]), std::move(write));
            };
            std::optional<Target> t;
            if (auto* v2 = on.value.As<glm::vec2>()) t = component(*v2);
            if (auto* v3 = on.value.As<glm::vec3>()) t = component(*v3);
            if (auto* v4 = on.value.As<glm::vec4>()) t = component(*v4);
            if (t) return *t;
        }
        Error(fmt::format("a {} has no '{}'", on.value.KindName(), name));
    }
    // What a component answers to, in order: the enabled switch, its declared fields, then extras
    // for texts, images and animators. A declared field called `text` or `alpha` therefore wins
    // over the extra of that name. An empty optional lets Member look elsewhere.
    auto builtinOfComponent = [&](Component& c) -> std::optional<Target> {
        if (name == "enabled")
            return Target::Val(c.enabled(), [&c](const quill::Value& v) {
                auto* b = v.As<bool>();
                if (!b) return std::string("enabled is true or false");
                c.SetEnabled(*b);
                return std::string();
            });
        if (const FieldInfo* f = c.type().FindField(name)) {
            void* self = c.type().self(c);
            // The writer holds bare pointers to the field description and the component, so a
            // target is meant for use at once and not to be kept across frames.
            return Target::Val(f->get(self), [f, self](const quill::Value& v) { return f->set(self, v); });
        }
        if (auto* t = dynamic_cast<Text*>(&c); t && name == "text")
            return Target::Val(t->text, [t](const quill::Value& v) {
                auto* s = v.As<std::string>();
                if (!s) return std::string("text is a text");
                t->text = *s;
                return std::string();
            });
        if (auto* img = dynamic_cast<Image*>(&c); img && name == "alpha")
            return Target::Val(double(img->color.a), [img](const quill::Value& v) {
                if (!v.IsNumber()) return std::string("alpha is a number");
                img->color.a = float(v.Number());
                return std::string();
            });
        if (auto* a = dynamic_cast<Animator*>(&c)) {
            // Has no writer, so `set` on it reports that it cannot be written.
            if (name == "state") return Target::Val(a->state());
            // The name arrives with its dot, as in "bool.Walk": the first five characters are the
            // prefix and the rest, "Walk", is the parameter.
            if (name.rfind("bool.", 0) == 0) {
                const std::string param = name.substr(5);
                return Target::Val(a->GetBool(param), [a, param](const quill::Value& v) {
                    auto* b = v.As<bool>();
                    if (!b) return std::string("a bool parameter is true or false");
                    a->SetBool(param, *b);
                    return std::string();
                });
            }
        }
        return std::nullopt;
    };
    // What an object answers to. Only active, position, localPosition and rotation can be written;
    // the rest are read-only.
    auto builtinOfObject = [&](GameObject& o) -> std::optional<Target> {
        if (name == "active")
            return Target::Val(o.activeSelf(), [&o](const quill::Value& v) {
                auto* b = v.As<bool>();
                if (!b) return std::string("active is true or false");
                o.SetActive(*b);
                return std::string();
            });
        // `active` is the object's own switch, while `shown` also depends on its parents: an
        // active object under an inactive parent is active but not shown.
        if (name == "shown") return Target::Val(o.activeInHierarchy());
        if (name == "name") return Target::Val(o.name());
        if (name == "tag") return Target::Val(o.tag());
        // An object without a parent gives None, so `parent == none` can be tested.
        if (name == "parent") return Target::Of(o.parent());
        if (name == "childCount") return Target::Val(o.childCount());
        // Makes the writer for the three vector properties. Rotation is tested first, so `local`
        // has no effect on it; the vector is then taken as Euler angles.
        auto vecWriter = [&o](bool local, bool rotation) {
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
        };
        if (name == "position") return Target::Val(o.transform().position(), vecWriter(false, false));
        if (name == "localPosition") return Target::Val(o.transform().localPosition(), vecWriter(true, false));
        if (name == "rotation") return Target::Val(o.transform().eulerAngles(), vecWriter(false, true));
        return std::nullopt;
    };
    if (on.kind == K::Component) {
        if (auto t = builtinOfComponent(*on.component)) return *t;
        // What the component lacks, its object may have, or another component of that object.
        if (auto t = builtinOfObject(*on.object)) return *t;
        // Lets `#Button.text` reach a Text on the same object. The component's own answers and
        // those of its object have already been tried, so neighbours cannot hide them. Where
        // several neighbours have the name, the first in component order answers.
        for (auto& c : on.object->components())
            if (c.get() != on.component)
                if (auto t = builtinOfComponent(*c); t && name != "enabled") return *t;
        Error(fmt::format("{} has no field or property '{}', nor its object or a component beside it",
                          on.component->type().name, name));
    }
    if (auto t = builtinOfObject(*on.object)) return *t;
    // `enabled` is left out because each component has one: on a bare object it would silently
    // mean whichever came first. It has to be asked of a named component, as in `#Button.enabled`.
    for (auto& c : on.object->components())
        if (auto t = builtinOfComponent(*c); t && name != "enabled") return *t;
    Error(fmt::format("{} has no property '{}', nor a component with it", PathOf(on.object), name));
}

Runner::Target Runner::Resolve(const Address& address) { return Resolve(address, address.steps.size()); }

// Walks the first `count` steps, each starting from the target of the one before. `call` passes
// one less than the full length, because its last step names an operation and not a place. Objects
// that are not found give None, which later steps mostly pass along, but an unknown type name is
// an error, since no state of the app could make it valid.
Runner::Target Runner::Resolve(const Address& address, std::size_t count) {
    RequireApp();
    Engine& engine = session_.engine();
    Target t;
    for (std::size_t i = 0; i < count; ++i) {
        const AddressStep& s = address.steps[i];
        using K = AddressStep::Kind;
        switch (s.kind) {
            case K::RootName: t = Target::Of(engine.FindRoot(s.name)); break;
            case K::Tag: t = Target::Of(engine.FindWithTag(s.name)); break;
            case K::Static: {
                const ComponentType* type = ComponentType::Find(s.bindingType);
                if (!type) Error(fmt::format("unknown component type '{}'", s.bindingType));
                const FieldInfo* f = type->FindStatic(s.name);
                if (!f) {
                    // The name exists but belongs to instances, so the message points to the
                    // address form that would reach it.
                    if (type->FindField(s.name))
                        Error(fmt::format("{}::{} is not static: each {} has its own (#{}.{})", type->name, s.name,
                                          type->name, type->name, s.name));
                    Error(fmt::format("{} has no static field '{}'", type->name, s.name));
                }
                // Static fields have no instance, so both the getter and the setter get a null
                // pointer.
                t = Target::Val(f->get(nullptr), [f](const quill::Value& v) { return f->set(nullptr, v); });
                break;
            }
            case K::FirstOfType: {
                const ComponentType* type = ComponentType::Find(s.name);
                if (!type) Error(fmt::format("unknown component type '{}'", s.name));
                t = Target::Of(engine.FindFirstComponent(*type, true));
                break;
            }
            // Finds a button by what it does rather than by its place: the first one with a click
            // binding to Type.Method. `@LevelSelection.BTN_SelectLevel(0)` asks for the argument 0
            // as well; without an argument, any binding to that method will do.
            case K::ButtonBinding: {
                t = Target();
                const std::string call = s.bindingType + "." + s.bindingMethod;
                if (!ComponentType::Find(s.bindingType))
                    Error(fmt::format("unknown component type '{}'", s.bindingType));
                std::optional<quill::Value> arg;
                // Worked out once before the search, as the argument may itself be an address that
                // has to be resolved.
                if (s.bindingArg) arg = ToValue(*s.bindingArg);
                for (Button* b : engine.FindObjectsOfType<Button>(true)) {
                    for (auto& bind : b->onClick) {
                        if (bind.call != call) continue;
                        // Arguments match by their displayed text or, for two numbers, by value,
                        // so 1 and 1.0 count as the same even if they display differently.
                        if (arg && ToDisplayString(bind.arg) != ToDisplayString(*arg) &&
                            !(bind.arg.IsNumber() && arg->IsNumber() && bind.arg.Number() == arg->Number()))
                            continue;
                        t = Target::Of(&b->gameObject());
                        break;
                    }
                    // The break above leaves only the loop over one button's bindings; this one
                    // ends the search, so the first matching button stands.
                    if (t.kind != Target::Kind::None) break;
                }
                break;
            }
            case K::ChildName:
                // A component stands for its object here. A None target stays None, so a path
                // through a missing parent leads to nothing instead of failing.
                if (t.kind == Target::Kind::Object || t.kind == Target::Kind::Component)
                    t = Target::Of(t.object->FindChild(s.name));
                else if (t.kind == Target::Kind::None)
                    break;
                else
                    Error(fmt::format("a {} has no children", t.value.KindName()));
                break;
            // Picks a list entry from a value, or a child by position from an object or component.
            case K::Index:
                if (t.kind == Target::Kind::Value) {
                    auto* list = t.value.As<ValueList>();
                    if (!list) Error(fmt::format("a {} is not a list", t.value.KindName()));
                    // An index outside the list gives None, so a script can test that an entry is
                    // not there.
                    if (s.index < 0 || std::size_t(s.index) >= list->size()) {
                        t = Target();
                        break;
                    }
                    const auto at = std::size_t(s.index);
                    std::function<std::string(const quill::Value&)> write;
                    if (t.write)
                        write = [entries = *list, at, parent = t.write](const quill::Value& next) {
                            ValueList changed = entries;
                            changed[at] = next;
                            return parent(changed);
                        };
                    // `list` points into the target's value, so it must not be used after this
                    // assignment replaces that target.
                    t = Target::Val((*list)[at], std::move(write));
                } else if (t.kind != Target::Kind::None) {
                    t = Target::Of(t.object->GetChild(s.index));
                }
                break;
            // Searches the object itself first, then each child's subtree in order, parents before
            // their children. `/Levels/Level0/Pickup>#Pickup` gives the component on Pickup itself
            // if it has one.
            case K::SubtreeType: {
                const ComponentType* type = ComponentType::Find(s.name);
                if (!type) Error(fmt::format("unknown component type '{}'", s.name));
                if (t.kind != Target::Kind::Object && t.kind != Target::Kind::Component) {
                    t = Target();
                    break;
                }
                Component* found = nullptr;
                // A std::function, because the lambda has to call itself by name.
                std::function<void(GameObject&)> walk = [&](GameObject& o) {
                    // Once something is found, the calls still waiting on the way back up return
                    // at once, so a later sibling cannot replace the first match.
                    if (found) return;
                    if ((found = o.GetComponent(*type))) return;
                    for (auto* c : o.children()) walk(*c);
                };
                walk(*t.object);
                t = Target::Of(found);
                break;
            }
            case K::Member: t = Member(t, s.name); break;
        }
    }
    return t;
}

// Whole numbers stay integers and the others become floating point. An address to an object or
// component becomes its id, which is the form reference fields hold; an address to a value gives
// the value itself.
quill::Value Runner::ToValue(const Literal& l) {
    switch (l.kind) {
        case Literal::Kind::None: return {};
        case Literal::Kind::Bool: return l.boolean;
        case Literal::Kind::Number: return l.integral ? quill::Value(l.integer) : quill::Value(l.number);
        case Literal::Kind::Text: return l.text;
        case Literal::Kind::Vector: return l.vector;
        case Literal::Kind::Address: {
            Target t = Resolve(l.address);
            if (t.kind == Target::Kind::Component) return t.component->id();
            if (t.kind == Target::Kind::Object) return t.object->id();
            return t.value;
        }
    }
    return {};
}

// Answers a condition and leaves in `found` what was really there, for the message if it does not
// hold. Conditions on preferences read the store directly and work before `start`; the scene, the
// volume and addresses need a running app.
bool Runner::Evaluate(const Expression& e, std::string& found) {
    switch (e.kind) {
        case Expression::Kind::SceneIs:
            RequireApp();
            found = "scene " + session_.engine().activeSceneName();
            return session_.engine().activeSceneName() == e.sceneName;
        case Expression::Kind::PrefsAbsent: {
            const bool absent = !session_.store().HasKey(e.key);
            found = absent ? "absent" : fmt::format("a value for \"{}\"", e.key);
            return absent;
        }
        case Expression::Kind::PrefsMatches: {
            const std::string s = session_.store().GetString(e.key);
            found = Quoted(s);
            // The pattern has to cover the whole text, not just a part of it. A malformed pattern
            // throws, and Run then ends the scenario with this command's line.
            return std::regex_match(s, std::regex(e.regex, std::regex::ECMAScript));
        }
        case Expression::Kind::Volume: {
            RequireApp();
            const double have = session_.engine().listenerVolume;
            found = fmt::format("volume {}", have);
            return CompareNumbers(have, e.op, e.rhs.number, e.tolerance.value_or(kDefaultTolerance));
        }
        case Expression::Kind::PrefsCompare: {
            auto& store = session_.store();
            double have = 0, want = e.rhs.number;
            // A text on the right makes the stored value be read as text. Ordering texts is
            // refused, not guessed at.
            if (e.rhs.kind == Literal::Kind::Text) {
                const std::string s = store.GetString(e.key);
                found = Quoted(s);
                if (e.op == CompareOp::Equal) return s == e.rhs.text;
                if (e.op == CompareOp::NotEqual) return s != e.rhs.text;
                Error("texts compare with == or != only");
            }
            // The way the number is written picks the stored type to read: `Coins == 90` asks for
            // an int, and a literal that is not integral asks for a float.
            have = e.rhs.integral ? double(store.GetInt(e.key)) : double(store.GetFloat(e.key));
            found = fmt::format("{}", have);
            return CompareNumbers(have, e.op, want, e.tolerance.value_or(kDefaultTolerance));
        }
        case Expression::Kind::Matches: {
            Target t = Resolve(e.lhs);
            found = t.Display();
            auto* s = t.value.As<std::string>();
            // Objects, components and None carry no text, so a pattern does not match them.
            if (!s) return false;
            return std::regex_match(*s, std::regex(e.regex, std::regex::ECMAScript));
        }
        case Expression::Kind::Compare: break;
    }
    Target lhs = Resolve(e.lhs);
    found = lhs.Display();
    using K = Target::Kind;
    Target rhsAt;
    // Resolved as a target and not through ToValue, because the choice below needs to know whether
    // the right side is a value, an object, a component or nothing.
    if (e.rhs.kind == Literal::Kind::Address) rhsAt = Resolve(e.rhs.address);
    // Two values compare by value (`#A.position ~= #B.position`); anything else by identity.
    const bool byValue =
        lhs.kind == K::Value &&
        (e.rhs.kind == Literal::Kind::Address ? rhsAt.kind == K::Value : e.rhs.kind != Literal::Kind::None);
    if (!byValue) {
        Target rhs = rhsAt;
        if (e.rhs.kind != Literal::Kind::Address && e.rhs.kind != Literal::Kind::None)
            rhs = Target::Val(ToValue(e.rhs));
        bool same;
        if (lhs.kind == K::Value && rhs.kind == K::Value) {
            same = ToDisplayString(lhs.value) == ToDisplayString(rhs.value) ||
                   (lhs.value.IsNumber() && rhs.value.IsNumber() && lhs.value.Number() == rhs.value.Number());
        } else if (lhs.kind == K::None || rhs.kind == K::None) {
            // None equals only None. For `#Horse.parent == none` on a root object both kinds are
            // None, so the result is true; with a parent the kinds differ and it is false.
            same = lhs.kind == rhs.kind;
        } else {
            // An object and a component on it are not the same thing; compare like with like.
            same = lhs.kind == rhs.kind &&
                   (lhs.kind == K::Object ? lhs.object == rhs.object : lhs.component == rhs.component);
        }
        if (e.op == CompareOp::Equal) return same;
        if (e.op == CompareOp::NotEqual) return !same;
        if (lhs.kind == K::Value && rhs.kind == K::Value && lhs.value.IsNumber() && rhs.value.IsNumber()) {
            const double a = lhs.value.Number(), b = rhs.value.Number();
            switch (e.op) {
                case CompareOp::Less: return a < b;
                case CompareOp::LessEqual: return a <= b;
                case CompareOp::Greater: return a > b;
                case CompareOp::GreaterEqual: return a >= b;
                case CompareOp::Near: return Near(a, b, e.tolerance.value_or(kDefaultTolerance));
                default: break;
            }
        }
        // Identity has no order: asking whether one object is less than another ends the scenario
        // instead of counting as a failed expectation.
        Error(fmt::format("cannot compare {} {} {}", found, ToString(e.op), rhs.Display()));
    }
    const quill::Value& have = lhs.value;
    const quill::Value want = e.rhs.kind == Literal::Kind::Address ? rhsAt.value : ToValue(e.rhs);
    // A tolerance in the script wins. Without one, ~= uses the default and other operators get
    // 1e-6, which is what lets vectors that went through float arithmetic still compare equal.
    const double tol = e.tolerance.value_or(e.op == CompareOp::Near ? kDefaultTolerance : 1e-6);
    // Widens a vector to four components and reports its real length. Each return is a comma
    // expression: it fills `out`, then `n`, and yields true.
    auto vectorOf = [](const quill::Value& v, glm::vec4& out, int& n) {
        if (auto* a = v.As<glm::vec2>()) return out = glm::vec4(*a, 0, 0), n = 2, true;
        if (auto* a = v.As<glm::vec3>()) return out = glm::vec4(*a, 0), n = 3, true;
        if (auto* a = v.As<glm::vec4>()) return out = *a, n = 4, true;
        return false;
    };
    glm::vec4 va, vb;
    int na = 0, nb = 0;
    if (vectorOf(have, va, na) && vectorOf(want, vb, nb)) {
        // Only the components both sides have are compared, so a vec2 against a vec3 is judged on
        // x and y, and z plays no part.
        const int n = std::min(na, nb);
        bool same = true;
        for (int i = 0; i < n; ++i) same = same && Near(va[i], vb[i], tol);
        if (e.op == CompareOp::Equal || e.op == CompareOp::Near) return same;
        if (e.op == CompareOp::NotEqual) return !same;
        Error("vectors compare with ==, != or ~=");
    }
    if (have.IsNumber() && want.IsNumber()) {
        const double a = have.Number(), b = want.Number();
        switch (e.op) {
            // The slack grows with the expected number: about 0.000001 at 1000, but no less than
            // 0.000000001 for values below 1.
            case CompareOp::Equal: return Near(a, b, 1e-9 * std::max(1.0, std::abs(b))) || a == b;
            case CompareOp::NotEqual: return !(a == b);
            case CompareOp::Less: return a < b;
            case CompareOp::LessEqual: return a <= b;
            case CompareOp::Greater: return a > b;
            case CompareOp::GreaterEqual: return a >= b;
            case CompareOp::Near: return Near(a, b, tol);
        }
    }
    if (have.Is<bool>() && want.Is<bool>()) {
        if (e.op == CompareOp::Equal) return *have.As<bool>() == *want.As<bool>();
        if (e.op == CompareOp::NotEqual) return *have.As<bool>() != *want.As<bool>();
    }
    if (have.Is<std::string>() && want.Is<std::string>()) {
        if (e.op == CompareOp::Equal) return *have.As<std::string>() == *want.As<std::string>();
        if (e.op == CompareOp::NotEqual) return *have.As<std::string>() != *want.As<std::string>();
    }
    // Reached when the kinds differ, for instance a text "1" against the number 1: they count as
    // unequal, so != holds and == does not.
    if (e.op == CompareOp::NotEqual) return true;
    if (e.op == CompareOp::Equal) return false;
    Error(fmt::format("cannot compare a {} with {} {}", have.KindName(), ToString(e.op), e.rhs.source));
}

// Tells of something worth knowing that is not a failure; the result of the run does not change.
void Runner::Note(const std::string& text) {
    std::cout << text << "\n";
    session_.platform().Trace("note", {{"text", text}});
}

// Builds the "found" part of a failed audio expectation from the clips after the mark. With
// "gallop" and "coin" there it reads: only "gallop", "coin".
std::string Runner::PlayedSince(std::size_t mark) const {
    if (mark >= session_.audioClips.size()) return "no sound played";
    std::string clips;
    for (std::size_t i = mark; i < session_.audioClips.size(); ++i)
        clips += (clips.empty() ? "" : ", ") + Quoted(session_.audioClips[i]);
    return "only " + clips;
}

// Taps as a player would, through the UI system at the element's centre, so a panel lying over the
// element can receive the tap instead. A tap that cannot happen is passed over without an error; a
// script notices it through its next expectation.
void Runner::Tap(GameObject& element) {
    // Nothing happens on an element that is not there or cannot take a tap.
    if (!element.activeInHierarchy()) return;
    if (auto* s = element.GetComponent<Selectable>(); s && !s->IsReachable()) return;
    UiSystem& ui = session_.engine().ui();
    auto* rect = element.GetComponent<RectTransform>();
    if (!rect) {
        // A button without a place on screen can only be pressed directly.
        if (auto* b = element.GetComponent<Button>()) b->Click();
        return;
    }
    // The tap lands on the screen, so whatever covers the element there takes it.
    const glm::vec2 at = rect->ScreenRect(ui.screenSize).center();
    // The note does not hold the tap back. On a screen 1280 wide, a centre at x = 1300 is reported
    // and still tapped, which helps explain an expectation that fails afterwards.
    if (at.x < 0 || at.y < 0 || at.x > ui.screenSize.x || at.y > ui.screenSize.y)
        Note(fmt::format("{}:{}: {} has its centre ({}, {}) off the screen: the tap lands there", script_.file,
                         current_->line, PathOf(&element), at.x, at.y));
    // Both phases go to the same point with no frame between them, so the element cannot move away
    // from under the tap.
    ui.Pointer(PointerPhase::Down, at);
    ui.Pointer(PointerPhase::Up, at);
}

// For commands that need an object. A component address is accepted and stands for its object;
// None and plain values end the scenario.
GameObject& Runner::ObjectOf(const Address& a) {
    Target t = Resolve(a);
    if (t.kind != Target::Kind::Object && t.kind != Target::Kind::Component)
        Error(fmt::format("{} is not an object (found {})", a.text, t.Display()));
    return *t.object;
}

// Resolved anew on each call. `move` relies on that to follow a target that is itself moving.
glm::vec3 Runner::PointOf(const Destination& d) {
    if (auto* v = std::get_if<glm::vec3>(&d)) return *v;
    return ObjectOf(std::get<Address>(d)).transform().position();
}

RunResult Runner::Run() {
    for (const auto& command : script_.commands) {
        // Tap takes the line number for its notes from here.
        current_ = &command;
        try {
            // An error stops the scenario at once, because later commands would build on a step
            // that did not happen.
            if (Execute(command) == RunResult::Error) return RunResult::Error;
        } catch (const RunnerError& e) {
            std::cerr << fmt::format("{}:{}: {}\n", script_.file, command.line, e.message);
            return RunResult::Error;
        } catch (const std::exception& e) {
            // Whatever went wrong below, the scenario ends with its line, never the program.
            std::cerr << fmt::format("{}:{}: {}\n", script_.file, command.line, e.what());
            return RunResult::Error;
        }
        if (session_.running() && session_.platform().quitRequested) {
            // The app has quit: only expectations about that make sense now, and they are checked.
        }
    }
    // Reached only when no command raised an error, so failed expectations are the one thing left
    // to decide the result.
    return failed_ ? RunResult::Failed : RunResult::Passed;
}

// Carries out one command; the `if constexpr` chain compiles a single branch for each command
// type. Problems leave by way of Error, and failed expectations are kept in the failed flag, so a
// command that gets to the end returns Passed even if its expectation failed.
RunResult Runner::Execute(const Command& command) {
    quill::Platform& platform = session_.platform();
    // Both outcomes go into the trace, but only a failed one is printed and counted. What was
    // found is added to the trace detail just on failure.
    auto expectResult = [&](bool ok, const std::string& what, const std::string& found) {
        platform.Trace("expect",
                       {{"line", command.line}, {"ok", ok}, {"detail", ok ? what : what + ", found " + found}});
        if (!ok) Fail(command.line, fmt::format("expected {}, found {}", what, found));
    };
    // Called only by the commands that need the ad service, so the others work without one.
    auto ads = [&]() {
        RequireApp();
        if (!platform.ads) Error("the app has no ad service");
        return platform.ads.get();
    };
    std::visit(
        [&](auto&& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Start>) {
                session_.Start();
                // Events logged while the app launches lie before this mark, so `expect event`
                // looks at what comes after `start`. The log and audio marks stay where they are,
                // and launch output remains visible to those expectations.
                eventsMark_ = session_.events.size();
                if (!session_.launchError.empty()) Error("the app could not start: " + session_.launchError);
            } else if constexpr (std::is_same_v<C, Restart>) {
                session_.Restart();
                if (!session_.launchError.empty()) Error("the app could not start again: " + session_.launchError);
            } else if constexpr (std::is_same_v<C, scenario::Load>) {
                RequireApp();
                // Decides between a scene file and a named scene: quotes, a slash or a .json
                // ending mean a file. `load MainScene` asks the library; `load "MainScene"` looks
                // for a file.
                if (c.quoted || c.scene.find('/') != std::string::npos || c.scene.ends_with(".json")) {
                    std::filesystem::path p = c.scene;
                    if (p.is_relative()) {
                        const auto beside = std::filesystem::path(script_.file).parent_path() / p;
                        // A file beside the scenario comes first: for tests/ride.scn, `small.json`
                        // means tests/small.json if that exists. Otherwise the path stays relative
                        // to the working directory.
                        if (Exists(beside)) p = beside;
                    }
                    if (!Exists(p)) Error(fmt::format("no scene file '{}'", c.scene));
                    if (!session_.engine().LoadSceneFile(p))
                        Error(fmt::format("the scene file '{}' could not be loaded: {}", c.scene,
                                          session_.logLines.empty() ? "" : session_.logLines.back()));
                } else {
                    if (!session_.engine().scenes().HasScene(c.scene)) Error(fmt::format("no scene '{}'", c.scene));
                    session_.engine().LoadScene(c.scene);
                    // The load is judged by the scene that is active afterwards; the last log line
                    // is offered as the reason if it is the wrong one.
                    if (session_.engine().activeSceneName() != c.scene)
                        Error(fmt::format("the scene '{}' could not be loaded: {}", c.scene,
                                          session_.logLines.empty() ? "" : session_.logLines.back()));
                }
            } else if constexpr (std::is_same_v<C, Spawn>) {
                RequireApp();
                // Checked before spawning so that a misspelt name and a prefab that fails to build
                // get different messages.
                if (!Exists(session_.engine().scenes().PrefabFile(c.prefab)))
                    Error(fmt::format("no prefab '{}'", c.prefab));
                GameObject* o = session_.engine().SpawnPrefab(c.prefab);
                if (!o)
                    Error(fmt::format("the prefab '{}' could not be built: {}", c.prefab,
                                      session_.logLines.empty() ? "" : session_.logLines.back()));
                // Name and position are applied after the prefab is built, so code that runs
                // during the spawn still sees the prefab's own.
                if (c.name) o->SetName(*c.name);
                if (c.position) o->transform().SetPosition(*c.position);
            } else if constexpr (std::is_same_v<C, Frames>) {
                RequireApp();
                for (int i = 0; i < c.count; ++i) Frame();
            } else if constexpr (std::is_same_v<C, scenario::Wait>) {
                RequireApp();
                // Rounds up to whole frames, so the wait is not cut short: at 60 frames a second
                // 0.51 s is 30.6 frames and becomes 31. The small subtraction absorbs rounding
                // error; without it, a quotient a hair over 180 for 3 s would cost a 181st frame.
                const long n = std::lround(std::ceil(c.seconds / frameTime - 1e-6));
                for (long i = 0; i < n; ++i) Frame();
            } else if constexpr (std::is_same_v<C, WaitUntil>) {
                RequireApp();
                double waited = 0;
                std::string found;
                // The condition is tested before the first frame, so one that already holds lets
                // no time pass.
                while (!Evaluate(c.condition, found)) {
                    // `waited` is a sum of rounded frame times and may end just under the limit;
                    // the margin keeps that from adding another frame.
                    if (waited >= c.maxSeconds - 1e-9) {
                        // Running out of time is a failed expectation, not an error, so play goes
                        // on with the next command. Nothing is traced when the condition comes
                        // true.
                        expectResult(false, fmt::format("{} within {} s", c.condition.text, c.maxSeconds), found);
                        return;
                    }
                    Frame();
                    waited += frameTime;
                }
            } else if constexpr (std::is_same_v<C, TimeScale>) {
                RequireApp();
                session_.engine().SetTimeScale(c.scale);
            } else if constexpr (std::is_same_v<C, Fps>) {
                // Applies to the frames that follow: at 50 a second each one advances the app by
                // 0.02 s, and `wait 1` then takes 50 of them.
                frameTime = 1.0 / c.rate;
            } else if constexpr (std::is_same_v<C, Screen>) {
                // Kept on the platform so that it can be set before `start`. The running UI holds
                // its own size and has to be told separately.
                platform.screenSize = {c.width, c.height};
                if (session_.running()) session_.engine().ui().screenSize = platform.screenSize;
            } else if constexpr (std::is_same_v<C, Click>) {
                RequireApp();
                Tap(ObjectOf(c.target));
            } else if constexpr (std::is_same_v<C, scenario::Pointer>) {
                RequireApp();
                const auto phase = c.phase == scenario::Pointer::Phase::Down   ? PointerPhase::Down
                                   : c.phase == scenario::Pointer::Phase::Drag ? PointerPhase::Drag
                                                                               : PointerPhase::Up;
                // Sends a single phase to a screen point, without Tap's checks, so a script can
                // hold or drag across several frames.
                session_.engine().ui().Pointer(phase, {float(c.x), float(c.y)});
            } else if constexpr (std::is_same_v<C, Joystick>) {
                // A held position and not a single push: scripts set it back to 0 0 themselves
                // when the ride should stop.
                platform.joystick = {float(c.x), float(c.y)};
            } else if constexpr (std::is_same_v<C, Move>) {
                GameObject& o = ObjectOf(c.object);
                // Frames run during the move and may destroy the object. The handle can be tested
                // on each turn, which the plain reference cannot.
                const ObjectRef keep(&o);
                // The mover's own motion may hold it back (a horse kept on the ground under a raised
                // target): once it stops getting closer for a while, the move is over.
                const long patience = std::max(1L, std::lround(kMoveStallSeconds / frameTime));
                // Starting from infinity makes the first turn count as progress, whatever the
                // distance.
                float closest = std::numeric_limits<float>::infinity();
                long stalled = 0;
                for (long frames = 0;; ++frames) {
                    if (!keep) Error(fmt::format("{} was destroyed on its way", c.object.text));
                    // Destination and position are both read again each frame, so a moving
                    // destination is followed and the object's own motion is taken into account.
                    const glm::vec3 to = PointOf(c.destination), at = keep->transform().position();
                    const glm::vec3 d = to - at;
                    const float distance = glm::length(d);
                    const float step = float(c.speed * frameTime);
                    // Being this close counts as arrived. It also keeps a zero-length difference
                    // away from the normalize below, which has no direction to give for it.
                    if (distance <= 1e-5f) break;
                    // Progress means getting at least a little nearer than the best distance so
                    // far. Swinging back and forth does not reset the count, so such a move still
                    // ends.
                    if (distance < closest - 1e-4f) {
                        closest = distance;
                        stalled = 0;
                    } else if (++stalled >= patience) {
                        Note(
                            fmt::format("{}:{}: {} stopped {:.3g} from where it was moved to: its own motion keeps it "
                                        "from getting closer",
                                        script_.file, command.line, c.object.text, distance));
                        break;
                    }
                    // Within one step of the goal it lands exactly on it instead of overshooting.
                    // At speed 12 and 60 frames a second a step is 0.2 units, so from 0.5 away it
                    // goes to 0.3, 0.1 and then the goal.
                    keep->transform().SetPosition(distance <= step ? to : at + glm::normalize(d) * step);
                    Frame();
                    // 216,000 frames, an hour at 60 a second. It catches a move that keeps gaining
                    // ground too slowly for the stall check to end it.
                    if (frames > 60 * 60 * 60) Error("the move did not arrive within an hour of play");
                }
            } else if constexpr (std::is_same_v<C, Place>) {
                // Moves the object in one go and runs no frame, so the app reacts only when a
                // later command lets time pass.
                ObjectOf(c.object).transform().SetPosition(PointOf(c.destination));
            } else if constexpr (std::is_same_v<C, Call>) {
                const Address& a = c.target;
                const std::string method = a.steps.back().name;
                // All steps but the last, which is the operation's name.
                Target t = Resolve(a, a.steps.size() - 1);
                Component* comp = t.component;
                // On an object, the first component that has the operation takes the call. An
                // address that names a component keeps to it, and its neighbours are not searched.
                if (t.kind == Target::Kind::Object)
                    for (auto& cc : t.object->components())
                        if (cc->type().FindMethod(method)) {
                            comp = cc.get();
                            break;
                        }
                if (!comp) Error(fmt::format("{} has nothing with an operation '{}'", t.Display(), method));
                const MethodInfo* m = comp->type().FindMethod(method);
                if (!m) Error(fmt::format("{} has no operation '{}'", comp->type().name, method));
                quill::Value arg, checked;
                if (c.argument) arg = ToValue(*c.argument);
                // The check fills `checked` from the given argument, and that is the one to pass
                // on. A refused argument ends the scenario before the operation runs.
                if (auto err = m->checkArg(arg, checked); !err.empty())
                    Error(fmt::format("{}.{}: {}", comp->type().name, method, err));
                m->invoke(comp->type().self(*comp), checked);
            } else if constexpr (std::is_same_v<C, scenario::Set>) {
                // The place is resolved before the new value, so a bad target address is reported
                // ahead of a bad value.
                Target t = Resolve(c.target);
                if (!t.write) Error(fmt::format("{} cannot be written", c.target.text));
                if (auto err = t.write(ToValue(c.value)); !err.empty())
                    Error(fmt::format("{}: {}", c.target.text, err));
            } else if constexpr (std::is_same_v<C, PrefsSet>) {
                // The literal's type picks the stored type: whole numbers as int, other numbers as
                // float, the rest as text. Reading the key back in an expectation should use the
                // same form.
                std::visit(
                    [&](auto&& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<V, std::int64_t>) {
                            // Checked before the cast, which would otherwise turn 2147483648 into
                            // a different number without a word.
                            if (v < INT32_MIN || v > INT32_MAX) Error("an int preference holds 32 bits");
                            PlayerPrefs::SetInt(c.key, std::int32_t(v));
                        } else if constexpr (std::is_same_v<V, double>) {
                            PlayerPrefs::SetFloat(c.key, float(v));
                        } else {
                            PlayerPrefs::SetString(c.key, v);
                        }
                    },
                    c.value);
            } else if constexpr (std::is_same_v<C, PrefsDelete>) {
                PlayerPrefs::DeleteKey(c.key);
            } else if constexpr (std::is_same_v<C, PrefsDeleteAll>) {
                PlayerPrefs::DeleteAll();
            } else if constexpr (std::is_same_v<C, Network>) {
                platform.reachability = int(c.reachability);
            } else if constexpr (std::is_same_v<C, ClockSet>) {
                platform.clock.Set({c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute, c.time.second});
            } else if constexpr (std::is_same_v<C, ClockAdvance>) {
                platform.clock.Advance(c.seconds);
            } else if constexpr (std::is_same_v<C, scenario::Culture>) {
                if (!IsKnownCulture(c.name))
                    Error(fmt::format("unknown culture '{}' (en-US, de-DE, en-GB, fr-FR)", c.name));
                platform.clock.SetCulture(c.name);
            } else if constexpr (std::is_same_v<C, App>) {
                RequireApp();
                // True for the pause event and false for the other one, so a single call serves
                // both directions.
                session_.engine().SendApplicationPause(c.event == App::Event::Pause);
            } else if constexpr (std::is_same_v<C, scenario::Platform>) {
                platform.kind =
                    c.kind == scenario::Platform::Kind::Android ? PlatformKind::Android : PlatformKind::Desktop;
            } else if constexpr (std::is_same_v<C, AdsFill>) {
                // Noted in the session as well as given to a running ad service, so the command
                // can also be used before `start`, when there is no service to tell.
                session_.adFill.emplace_back(std::string(ToString(c.format)), c.fills);
                if (session_.running() && platform.ads) platform.ads->SetFill(ToString(c.format), c.fills);
            } else if constexpr (std::is_same_v<C, AdsReward>) {
                if (!ads()->GrantReward()) Error("no rewarded video is on screen");
            } else if constexpr (std::is_same_v<C, AdsClose>) {
                if (!ads()->CloseFullScreen()) Error("no full-screen ad is on screen");
            } else if constexpr (std::is_same_v<C, AdsDisplayFail>) {
                ads()->FailNextDisplay(ToString(c.format));
            } else if constexpr (std::is_same_v<C, AdsRevenue>) {
                ads()->PayRevenue(ToString(c.format), c.revenue);
            } else if constexpr (std::is_same_v<C, AnalyticsStatus>) {
                // Kept in the session and passed on only if an analytics service exists, so it may
                // come before `start`.
                session_.analyticsStatus = c.status;
                if (platform.analytics) platform.analytics->SetNextStatus(c.status);
            } else if constexpr (std::is_same_v<C, AnalyticsHold>) {
                session_.analyticsHold = c.hold;
                if (platform.analytics) platform.analytics->SetHold(c.hold);
            } else if constexpr (std::is_same_v<C, Kills>) {
                RequireApp();
                // Found by name at run time, so this code needs no header of that component and
                // can still say clearly when a build does not have it.
                const ComponentType* counter = ComponentType::Find("KillCounter");
                const FieldInfo* kills = counter ? counter->FindStatic("kills") : nullptr;
                if (!kills)
                    Error("`kills` writes KillCounter::kills, and this build has no KillCounter with that static");
                if (auto err = kills->set(nullptr, quill::Value(c.count)); !err.empty())
                    Error(fmt::format("KillCounter::kills: {}", err));
            } else if constexpr (std::is_same_v<C, AdsClick>) {
                // With no ad of that format on screen the command is an error, because the steps
                // after it would depend on a click that did not take place.
                if (!ads()->Click(ToString(c.format)))
                    Error(fmt::format("no {} ad is on screen to click", ToString(c.format)));
            } else if constexpr (std::is_same_v<C, UrlFail>) {
                platform.urlFails = c.fails;
            } else if constexpr (std::is_same_v<C, RandomSeed>) {
                // The generator is reseeded at once, and the seed is also stored in the session.
                session_.randomSeed = c.seed;
                Random::InitState(c.seed);
            } else if constexpr (std::is_same_v<C, ExpectAudio>) {
                bool seen = false;
                // Only clips after the audio mark count, and the name has to be equal in full.
                for (std::size_t i = audioMark_; i < session_.audioClips.size(); ++i)
                    seen = seen || session_.audioClips[i] == c.clip;
                // Comparing the two flags covers both forms: `expect audio` passes when the clip
                // was seen, `expect no audio` when it was not.
                expectResult(seen == c.played, fmt::format("{}audio \"{}\"", c.played ? "" : "no ", c.clip),
                             seen ? std::string("it was played") : PlayedSince(audioMark_));
            } else if constexpr (std::is_same_v<C, Expect>) {
                std::string found;
                const bool ok = Evaluate(c.condition, found);
                expectResult(ok, c.condition.text, found);
            } else if constexpr (std::is_same_v<C, ExpectEvent>) {
                bool seen = false;
                // Looks from the event mark onward, which `start` and `clear` move forward.
                for (std::size_t i = eventsMark_; i < session_.events.size(); ++i)
                    seen = seen || session_.events[i] == c.name;
                expectResult(seen == c.logged, fmt::format("{}event \"{}\"", c.logged ? "" : "no ", c.name),
                             seen ? "it was logged" : "none");
            } else if constexpr (std::is_same_v<C, ExpectLog>) {
                bool seen = false;
                // A line has to equal the text entirely; containing it is not enough.
                for (std::size_t i = logMark_; i < session_.logLines.size(); ++i)
                    seen = seen || session_.logLines[i] == c.text;
                // A missing line is reported with the last line written since the mark, often the
                // nearest clue to what happened instead.
                const std::string last = logMark_ < session_.logLines.size()
                                             ? Quoted(session_.logLines.back()) + " last"
                                             : std::string("no log lines");
                expectResult(seen == c.logged, fmt::format("{}log line {}", c.logged ? "" : "no ", Quoted(c.text)),
                             seen && !c.logged ? std::string("it was written") : last);
            } else if constexpr (std::is_same_v<C, ExpectUrl>) {
                // Only the latest opened address is kept, so an earlier one cannot be checked once
                // another has been opened.
                expectResult(platform.lastUrl == c.url, fmt::format("url \"{}\"", c.url),
                             platform.lastUrl.empty() ? "none opened" : "\"" + platform.lastUrl + "\"");
            } else if constexpr (std::is_same_v<C, ExpectQuit>) {
                expectResult(platform.quitRequested, "the app to quit", "still running");
            } else if constexpr (std::is_same_v<C, Clear>) {
                // Moves the mark to the end of the list and erases nothing. With 12 events logged
                // the mark becomes 12, and the next expectation starts at the thirteenth.
                if (c.what == Clear::What::Events)
                    eventsMark_ = session_.events.size();
                else if (c.what == Clear::What::Log)
                    logMark_ = session_.logLines.size();
                else
                    audioMark_ = session_.audioClips.size();
            } else if constexpr (std::is_same_v<C, Dump>) {
                Target t = Resolve(c.target);
                // An object is written with its components, a component with its fields; anything
                // else, None included, as its bare value.
                nlohmann::json j = t.kind == Target::Kind::Object      ? DumpObject(*t.object)
                                   : t.kind == Target::Kind::Component ? DumpComponent(*t.component)
                                                                       : ToJson(t.value);
                std::cout << c.target.text << " = " << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                          << "\n";
                platform.Trace("dump", {{"address", c.target.text}, {"value", j}});
            } else if constexpr (std::is_same_v<C, scenario::Log>) {
                std::cout << c.text << "\n";
                // Traced under the same kind as the runner's own notes, so a trace reads as one
                // story.
                platform.Trace("note", {{"text", c.text}});
            }
        },
        command.payload);
    return RunResult::Passed;
}

// Plays each file in its own session and returns the worst result, where a higher number is worse:
// 0, 2 and 0 give 2. A file that cannot be read or played does not keep the following ones from
// running.
int RunScenarioFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dataDir,
                     const std::filesystem::path& scenesDir, const std::filesystem::path& traceFile, int fps,
                     const std::function<void(Session&)>& afterFrame) {
    int worst = 0;
    // Emptied once here, before the loop. Doing it for each file would lose the entries of the
    // scenarios played before.
    if (!traceFile.empty()) std::ofstream(traceFile, std::ios::trunc);
    for (const auto& file : files) {
        auto script = scenario::ParseScenarioFile(file);
        if (!script) {
            std::cerr << script.error().ToString() << "\n";
            worst = 2;
            continue;
        }
        // A copy, as it may be replaced for this file alone. When the caller names a folder, the
        // scenarios share it, and each one starts from what the previous one left in the store.
        std::filesystem::path data = dataDir;
        bool temporary = false;
        if (data.empty()) {
            // A fresh store per scenario, removed afterwards.
            char pattern[] = "/tmp/quillenmoor-run-XXXXXX";
            // Replaces the X characters in place with a unique ending, so the pattern has to be a
            // writable array.
            if (!mkdtemp(pattern)) {
                std::cerr << "cannot make a temporary data folder\n";
                // The one failure that ends the whole batch, leaving the remaining files unplayed.
                return 2;
            }
            data = pattern;
            temporary = true;
        }
        int result = 0;
        try {
            // Lives inside the try block, so the session is destroyed before its data folder is
            // removed below.
            Session session({data, scenesDir, traceFile, false});
            if (!session.Open()) {
                result = 2;
            } else {
                session.platform().Trace("scenario", {{"file", file.string()}});
                Runner runner(session, *script);
                // A rate of 0 or less counts as 1, which keeps the division valid and time moving
                // forward.
                runner.frameTime = 1.0 / std::max(1, fps);
                runner.afterFrame = afterFrame;
                result = int(runner.Run());
            }
        } catch (const std::exception& e) {
            // A fault while setting up or ending the run ends this scenario only.
            std::cerr << file.string() << ": " << e.what() << "\n";
            result = 2;
        }
        if (temporary) {
            // Collects a failed removal without throwing. Leftover files do not change the
            // scenario's result.
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
        }
        worst = std::max(worst, result);
    }
    return worst;
}

}  // namespace quill
