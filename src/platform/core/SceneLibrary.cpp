/*
 * Turns the JSON files of a directory into trees of game objects in two passes. The first walks
 * the parsed file, creates objects, adds components and loads fields, while references to other
 * objects are queued; the second resolves the queue once the tree stands. Prefabs go through the
 * same object builder, with the current file and tree root swapped around them, so that messages
 * and "~/" paths belong to the right file. Mistakes are gathered in the LoadReport and building
 * goes on with the next key or object. SetDirectory has to come first, as file paths start from
 * the folder it sets.
 */
#include "platform/core/SceneLibrary.h"

#include <algorithm>
#include <deque>
#include <optional>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"

namespace quill {

// One error to a line, each ended by a newline; the text is empty when the report holds no errors.
std::string LoadReport::ToString() const {
    std::string out;
    for (auto& e : errors) out += e.ToString() + "\n";
    return out;
}

// Drops the old list and the cached parses before reading, so a reference returned by Parse must
// not be held across this call. After a failed read the new directory stays set with an empty
// list; a bad entry ends the loop and leaves the names before it listed.
Expected<void> SceneLibrary::SetDirectory(const std::filesystem::path& dir) {
    dir_ = dir;
    list_.clear();
    cache_.clear();
    const auto listFile = dir / "scenes.json";
    auto parsed = ParseJsonFile(listFile);
    if (!parsed) return parsed.error();
    const JsonNode* scenes = parsed->Find("scenes");
    if (!scenes || scenes->kind != JsonNode::Kind::Array)
        return SourceError{listFile.string(), parsed->line, "expected {\"scenes\": [\"Name\", ...]}"};
    for (auto& s : scenes->items) {
        if (s.kind != JsonNode::Kind::String) return SourceError{listFile.string(), s.line, "a scene name is a text"};
        list_.emplace_back(s.text);
    }
    return {};
}

// Asks the disk and not the list from scenes.json, so a scene file that is not listed counts too.
// Separators are refused because scenes, unlike prefabs, sit directly in the directory.
bool SceneLibrary::HasScene(const std::string& name) const {
    std::error_code ec;  // a name the file system refuses (too long) is no scene either
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != ".." && std::filesystem::exists(SceneFile(name), ec);
}

std::filesystem::path SceneLibrary::SceneFile(const std::string& name) const { return dir_ / (name + ".json"); }
bool SceneLibrary::IsPrefabName(const std::string& name) {
    // Plain names, in folders under prefabs/ ("world/Countryside"): no empty parts, no way out.
    if (name.empty() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
    // front() and back() need the empty name ruled out above. "world/Countryside" passes, while
    // "/a", "a/" and "a//b" are refused.
    return name.front() != '/' && name.back() != '/' && name.find("//") == std::string::npos;
}

std::filesystem::path SceneLibrary::PrefabFile(const std::string& name) const {
    return dir_ / "prefabs" / (name + ".json");
}

// A failed parse is kept like a good one, so a broken file gives the same error again without a
// new read until SetDirectory clears the cache. The result sits behind a pointer, which keeps the
// returned reference valid while nested prefabs add more entries.
const Expected<JsonDocument>& SceneLibrary::Parse(const std::filesystem::path& file) {
    auto& slot = cache_[file];
    if (!slot) {
        slot = std::make_unique<Expected<JsonDocument>>(ParseJsonFile(file));
        if (*slot) (*slot)->Compact();  // kept for the rest of the run
    }
    return *slot;
}

namespace {

// A reference read from a field and waiting for its target. It holds what Resolve needs after the
// walk has moved on: where it was written, for messages, and the two objects its path may start
// from. `apply` takes the target found and returns an error text, empty on success.
struct Deferred {
    const std::string* file;  // one of the builder's file names, which stay put
    int line;
    std::string path;
    GameObject* from;      // the object holding the field, for relative paths
    GameObject* fileRoot;  // root of the file's tree, for "~/..."
    std::function<std::string(const ResolvedTarget&)> apply;
};

// Serves one load. file_, fileRoot_ and holder_ say where the walk is at the moment, and Defer
// reads all three when it is called, so the methods that step into a nested object, field or
// prefab put back what they changed on the way out.
class SceneBuilder final : public LoadContext {
public:
    SceneBuilder(Engine& engine, SceneLibrary& library, LoadReport& report)
        : engine_(engine), library_(library), report_(report) {}

    // Reached from a field's load, while SetField has holder_ set to the object that owns the
    // field.
    void Defer(int line, std::string path, std::function<std::string(const ResolvedTarget&)> apply) override {
        deferred_.push_back({CurrentFile(), line, std::move(path), holder_, fileRoot_, std::move(apply)});
    }

    void Error(int line, std::string message) { report_.errors.push_back({file_, line, std::move(message)}); }
    void NoteClip(int line, std::string_view clip) override {
        report_.clips.push_back({file_, line, std::string(clip)});
    }

    // Objects listed in a scene file, or the one object of a prefab file.
    void BuildObjects(const JsonNode& list, GameObject* parent) {
        if (list.kind != JsonNode::Kind::Array) return Error(list.line, "expected an array of objects");
        for (auto& node : list.items) BuildObject(node, parent);
    }

    // Returns null, after an error, when the node cannot become an object; its children are then
    // skipped but its siblings are still built. A "prefab" key is looked for before the name,
    // since an instance may leave its name to the prefab.
    GameObject* BuildObject(const JsonNode& node, GameObject* parent) {
        if (node.kind != JsonNode::Kind::Object) {
            Error(node.line, fmt::format("expected an object, found {}", node.KindName()));
            return nullptr;
        }
        if (const JsonNode* prefab = node.Find("prefab")) return BuildPrefabInstance(node, *prefab, parent);
        const JsonNode* name = node.Find("name");
        if (!name || name->kind != JsonNode::Kind::String) {
            Error(node.line, "an object needs a \"name\"");
            return nullptr;
        }
        GameObject& o = engine_.CreateDormant(std::string(name->text), parent);
        if (!parent) report_.roots.push_back(&o);
        GameObject* previousRoot = fileRoot_;
        // The outermost object of a file becomes the start of "~/" and its descendants keep it.
        // The old value returns at the end, so two top-level objects of one scene each have a "~"
        // of their own.
        if (!fileRoot_) fileRoot_ = &o;
        for (auto& m : node.members) {
            if (IsKey(m.key, "name")) continue;
            if (IsKey(m.key, "components")) {
                if (m.value.kind != JsonNode::Kind::Array) {
                    Error(m.value.line, "\"components\" is an array");
                    continue;
                }
                for (auto& c : m.value.items) BuildComponent(o, c);
            } else if (IsKey(m.key, "children")) {
                if (m.value.kind != JsonNode::Kind::Array) {
                    Error(m.value.line, "\"children\" is an array");
                    continue;
                }
                for (auto& child : m.value.items) BuildObject(child, &o);
            } else if (!ApplyObjectProperty(o, m)) {
                Error(m.keyLine, fmt::format("unknown object key '{}' (name, tag, layer, active, position, rotation, "
                                             "scale, components, children, prefab)",
                                             m.key));
            }
        }
        fileRoot_ = previousRoot;
        return &o;
    }

    // Runs after the objects are built, so a reference may name an object listed later in the
    // file. Entries are applied in the order they were queued: a prefab's own references come
    // before the overrides on its instance, so the override is applied last. When no target is
    // found, `apply` is not called.
    void Resolve() {
        // A "prefab:" target builds its template here and defers that template's own
        // references, so the list grows while it is walked: go by index, on a copy.
        for (std::size_t i = 0; i < deferred_.size(); ++i) {
            const Deferred d = std::move(deferred_[i]);
            // Error takes the file name from file_, so it must be the file this reference was
            // written in and not the one read last.
            file_ = *d.file;
            auto target = Find(d);
            if (!target) {
                Error(d.line, target.error().message);
                continue;
            }
            if (auto err = d.apply(*target); !err.empty()) Error(d.line, err);
        }
        deferred_.clear();
    }

    // Set before the first build call, as both errors and deferred references take their file name
    // from it.
    std::string file_;
    // True for a scene load, where a "/Name" path may reach roots of the engine outside this load
    // only if they are kept across loads.
    bool sceneLoad_ = false;

private:
    // Returns false only for a key it does not know. A known key with a bad value is reported here
    // and still gives true, or the caller would report it a second time as unknown.
    bool ApplyObjectProperty(GameObject& o, const JsonNode::Member& m) {
        NullLoadContext none;
        auto vec = [&](glm::vec3& out) {
            auto err = Codec<glm::vec3>::Load(out, m.value, none);
            if (!err.empty()) Error(m.value.line, fmt::format("{}: {}", m.key, err));
            return err.empty();
        };
        if (IsKey(m.key, "tag") || IsKey(m.key, "layer") || IsKey(m.key, "active")) {
            if (IsKey(m.key, "tag")) {
                if (m.value.kind != JsonNode::Kind::String) return Error(m.value.line, "tag is a text"), true;
                o.SetTag(std::string(m.value.text));
            } else if (IsKey(m.key, "layer")) {
                // The range is tested on the file's own integer, before int() could cut a large
                // value down to one that fits.
                if (m.value.kind != JsonNode::Kind::Int || m.value.integer < 0 || m.value.integer > 31)
                    return Error(m.value.line, "layer is a whole number from 0 to 31"), true;
                o.SetLayer(int(m.value.integer));
            } else {
                if (m.value.kind != JsonNode::Kind::Bool) return Error(m.value.line, "active is true or false"), true;
                SetActiveDormant(o, m.value.boolean);
            }
            return true;
        }
        // Loaded into a local first, so a value that fails part way leaves the transform as it
        // was.
        glm::vec3 v{0};
        if (IsKey(m.key, "position")) {
            if (vec(v)) o.transform().SetLocalPosition(v);
        } else if (IsKey(m.key, "rotation")) {
            if (vec(v)) o.transform().SetLocalEulerAngles(v);
        } else if (IsKey(m.key, "scale")) {
            if (vec(v)) o.transform().SetLocalScale(v);
        } else {
            return false;
        }
        return true;
    }

    static void SetActiveDormant(GameObject& o, bool active) { o.SetActive(active); }

    // The component is added before its keys are read, so a bad key costs that one field and not
    // the component. `enabled` takes effect during the first scan, ahead of the fields.
    void BuildComponent(GameObject& o, const JsonNode& node) {
        if (node.kind != JsonNode::Kind::Object) return Error(node.line, "a component is an object with a \"type\"");
        const JsonNode* typeName = node.Find("type");
        if (!typeName || typeName->kind != JsonNode::Kind::String)
            return Error(node.line, "a component needs a \"type\"");
        const ComponentType* type = ComponentType::Find(typeName->text);
        if (!type) return Error(typeName->line, fmt::format("unknown component type '{}'", typeName->text));
        Component& c = engine_.AddComponent(o, *type);
        // Fields go in in their declared order, not the file's: a clamped value (a slider's
        // value) must meet its range first, however the file orders the keys. Each key is looked
        // up once; an unknown one sorts first and is reported when its turn comes.
        struct Pending {
            std::ptrdiff_t order;
            const JsonNode::Member* member;
            const FieldInfo* field;
        };
        // A component block has a handful of keys: they sort in place, without a heap list.
        constexpr std::size_t kInPlace = 16;
        Pending inPlace[kInPlace];
        // Up to 16 members use the array on the stack; 17 or more get a list as long as the member
        // count. `count` grows by at most one for each member, so it stays within either.
        std::vector<Pending> spilled(node.members.size() > kInPlace ? node.members.size() : 0);
        Pending* fields = spilled.empty() ? inPlace : spilled.data();
        std::size_t count = 0;
        for (auto& m : node.members) {
            if (IsKey(m.key, "type")) continue;
            if (IsKey(m.key, "enabled")) {
                if (m.value.kind != JsonNode::Kind::Bool) {
                    Error(m.value.line, "enabled is true or false");
                    continue;
                }
                SetEnabledDormant(c, m.value.boolean);
                continue;
            }
            // The order is the field's index in the type's list, or -1 when the type has no such
            // field.
            const FieldInfo* f = type->FindField(m.key);
            fields[count++] = {f ? f - type->fields.data() : -1, &m, f};
        }
        // An insertion sort: stable, so keys of the same rank (unknown ones) keep the file's order.
        for (std::size_t i = 1; i < count; ++i) {
            const Pending p = fields[i];
            std::size_t j = i;
            // The strict > stops at an equal order, which is what makes the sort stable. Orders 2,
            // 0, -1 become 0, 2, -1 in the first round and -1, 0, 2 in the second.
            for (; j > 0 && fields[j - 1].order > p.order; --j) fields[j] = fields[j - 1];
            fields[j] = p;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Pending& p = fields[i];
            SetField(c, p.field, p.member->key, p.member->keyLine, p.member->value);
        }
    }

    void SetField(Component& c, std::string_view fieldName, int line, const JsonNode& value) {
        SetField(c, c.type().FindField(fieldName), fieldName, line, value);
    }

    // A null `f` stands for a key the type does not have. holder_ is set around the load because a
    // reference deferred in it starts its relative path there. A clip is noted only after a load
    // without error, and an empty name is not noted.
    void SetField(Component& c, const FieldInfo* f, std::string_view fieldName, int line, const JsonNode& value) {
        if (!f) return Error(line, fmt::format("{} has no field '{}'", c.type().name, fieldName));
        GameObject* previous = holder_;
        holder_ = &c.gameObject();
        if (auto err = f->load(c.type().self(c), value, *this); !err.empty())
            Error(value.line, fmt::format("{}.{}: {}", c.type().name, fieldName, err));
        else if (f->clip && value.kind == JsonNode::Kind::String && !value.text.empty())
            NoteClip(value.line, value.text);
        holder_ = previous;
    }

    static void SetEnabledDormant(Component& c, bool enabled) { c.SetEnabled(enabled); }

    // The prefab is built whole and the instance's keys are then laid over it in file order. A
    // "set" can therefore reach children added by a "children" key before it, but not by one after
    // it.
    GameObject* BuildPrefabInstance(const JsonNode& node, const JsonNode& prefab, GameObject* parent) {
        if (prefab.kind != JsonNode::Kind::String) {
            Error(prefab.line, "\"prefab\" names a prefab file under prefabs/");
            return nullptr;
        }
        GameObject* instance = BuildPrefabTree(std::string(prefab.text), prefab.line, parent);
        if (!instance) return nullptr;
        if (!parent) report_.roots.push_back(instance);
        // Overrides written in this file see "~/" from this file's own tree.
        GameObject* previousRoot = fileRoot_;
        // A top-level instance is itself the start of "~/" for its overrides; one nested in
        // another object keeps the enclosing top object as the start.
        if (!fileRoot_) fileRoot_ = instance;
        for (auto& m : node.members) {
            if (IsKey(m.key, "prefab")) continue;
            if (IsKey(m.key, "name")) {
                if (m.value.kind == JsonNode::Kind::String)
                    instance->SetName(std::string(m.value.text));
                else
                    Error(m.value.line, "name is a text");
            } else if (IsKey(m.key, "set")) {
                ApplyOverrides(*instance, m.value);
            } else if (IsKey(m.key, "children")) {
                for (auto& child : m.value.items) BuildObject(child, instance);
            } else if (!ApplyObjectProperty(*instance, m)) {
                Error(m.keyLine, fmt::format("unknown prefab instance key '{}' (prefab, name, tag, layer, active, "
                                             "position, rotation, scale, set, children)",
                                             m.key));
            }
        }
        fileRoot_ = previousRoot;
        return instance;
    }

public:
    // Returns the root of the prefab's tree, or null after an error. A root without a parent is
    // taken out of report_.roots again, because BuildPrefabInstance and BuildPrefab add it
    // themselves and it would otherwise be listed twice.
    GameObject* BuildPrefabTree(const std::string& name, int line, GameObject* parent) {
        if (!SceneLibrary::IsPrefabName(name)) {
            Error(line, fmt::format("'{}' is not a prefab name", name));
            return nullptr;
        }
        // Counts the prefabs open inside one another: 16 levels pass and the 17th is refused,
        // which ends the recursion of a prefab that holds itself. Each return from here on lowers
        // depth_ again.
        if (++depth_ > 16) {
            --depth_;
            Error(line, fmt::format("prefab '{}' contains itself", name));
            return nullptr;
        }
        const auto file = library_.PrefabFile(name);
        const auto& parsed = library_.Parse(file);
        GameObject* result = nullptr;
        if (!parsed) {
            // An error with a line is passed on whole, with its own file and line; one without a
            // line adds only its message to the "no prefab" text.
            Error(line, parsed.error().line > 0 ? parsed.error().ToString()
                                                : fmt::format("no prefab '{}' ({})", name, parsed.error().message));
        } else if (const JsonNode* object = parsed->Find("object")) {
            const std::string outerFile = file_;
            GameObject* outerRoot = fileRoot_;
            file_ = file.string();
            // With no root set, BuildObject makes the prefab's own outermost object the "~" for
            // what is inside it, whatever tree it is placed in.
            fileRoot_ = nullptr;
            result = BuildObject(*object, parent);
            if (result && !parent) std::erase(report_.roots, result);  // the caller decides
            file_ = outerFile;
            fileRoot_ = outerRoot;
        } else {
            // Named at its own first line; a scene placing it also names the line that does.
            const SourceError wrong{file.string(), parsed->line, "a prefab file holds {\"object\": {...}}"};
            if (file_ == wrong.file)
                report_.errors.push_back(wrong);
            else
                Error(line, wrong.ToString());
        }
        --depth_;
        return result;
    }

private:
    void ApplyOverrides(GameObject& instance, const JsonNode& set) {
        // "Child/Path#Type.field": value, the path relative to the instance ("" for itself).
        if (set.kind != JsonNode::Kind::Object) return Error(set.line, "\"set\" maps \"path#Type.field\" to values");
        struct Override {
            Component* component;
            std::string field;
            const JsonNode::Member* member;
        };
        std::vector<Override> overrides;
        for (auto& m : set.members) {
            // The first '#' ends the path and the last '.' starts the field, so object names may
            // hold dots: "Lamp.A#Light.range" gives "Lamp.A", "Light" and "range". In
            // "Lamp.A#Light" the last dot is at 4, before the hash at 6, and the key is refused.
            const auto hash = m.key.find('#');
            const auto dot = m.key.rfind('.');
            if (hash == std::string::npos || dot == std::string::npos || dot < hash) {
                Error(m.keyLine, fmt::format("'{}' is not \"path#Type.field\"", m.key));
                continue;
            }
            const std::string_view path = m.key.substr(0, hash);
            const std::string_view typeName = m.key.substr(hash + 1, dot - hash - 1);
            GameObject* target = path.empty() || path == "." ? &instance : FindRelative(instance, path);
            if (!target) {
                Error(m.keyLine, fmt::format("the prefab has no object '{}'", path));
                continue;
            }
            const ComponentType* type = ComponentType::Find(typeName);
            Component* c = type ? target->GetComponent(*type) : nullptr;
            if (!c) {
                Error(m.keyLine, fmt::format("{} has no {} component", PathOf(target), typeName));
                continue;
            }
            overrides.push_back({c, std::string(m.key.substr(dot + 1)), &m});
        }
        // Like a component block: per component, `enabled` first, then the fields in their
        // declared order, so that a clamped value meets its range however the keys are ordered.
        auto rank = [](const Override& o) -> std::ptrdiff_t {
            if (o.field == "enabled") return -1;
            const FieldInfo* f = o.component->type().FindField(o.field);
            // An unknown field shares -1 with `enabled`; SetField reports it when its turn comes.
            return f ? f - o.component->type().fields.data() : std::ptrdiff_t(-1);
        };
        // Components in the order they are first named, used as the first sort key. For
        // "#Slider.value", "#Light.range", "#Slider.max", with max declared before value, the
        // result is Slider.max, Slider.value, Light.range. Sorting by pointer would group them
        // too, but in an order that depends on addresses.
        std::vector<Component*> order;
        for (auto& o : overrides)
            if (std::find(order.begin(), order.end(), o.component) == order.end()) order.push_back(o.component);
        // Stable, so a field given twice keeps the file's order and its later value is loaded
        // last.
        std::stable_sort(overrides.begin(), overrides.end(), [&](const Override& a, const Override& b) {
            const auto ia = std::find(order.begin(), order.end(), a.component) - order.begin();
            const auto ib = std::find(order.begin(), order.end(), b.component) - order.begin();
            return ia != ib ? ia < ib : rank(a) < rank(b);
        });
        for (auto& o : overrides) {
            if (o.field == "enabled") {
                if (o.member->value.kind != JsonNode::Kind::Bool)
                    Error(o.member->value.line, "enabled is true or false");
                else
                    SetEnabledDormant(*o.component, o.member->value.boolean);
                continue;
            }
            SetField(*o.component, o.field, o.member->keyLine, o.member->value);
        }
    }

    // Takes one part at a time: ".." goes to the parent, "." and empty parts stay put, and other
    // parts name a child. "../Lamp" is the parent's child Lamp, and an empty path gives `from`
    // itself. A step that finds nothing makes `o` null and ends the walk.
    static GameObject* FindRelative(GameObject& from, std::string_view path) {
        GameObject* o = &from;
        std::size_t start = 0;
        while (o && start <= path.size()) {
            auto end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view part = path.substr(start, end - start);
            if (part == "..")
                o = o->parent();
            else if (!part.empty() && part != ".")
                o = o->FindChild(part);
            start = end + 1;
            if (end == path.size()) break;
        }
        return o;
    }

    // The name of the file being read, kept where deferred references can point at it.
    const std::string* CurrentFile() {
        // Points at a copy in files_ and not at file_, whose text changes as prefabs are entered
        // and left. The search runs only when the file differs from that of the last call, and a
        // known name is reused.
        if (!currentFile_ || *currentFile_ != file_) {
            const auto known = std::find(files_.begin(), files_.end(), file_);
            currentFile_ = known != files_.end() ? &*known : &files_.emplace_back(file_);
        }
        return currentFile_;
    }

    // Cuts off "#Type", finds the object by how the rest of the path begins, then looks for the
    // component if a type was named. "#Light" leaves an empty path, which is relative and so means
    // the Light on the object that holds the field.
    Expected<ResolvedTarget> Find(const Deferred& d) {
        std::string_view path = d.path;
        std::string_view typeName;
        if (auto hash = path.find('#'); hash != std::string::npos) {
            typeName = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
        GameObject* object = nullptr;
        if (path.starts_with("prefab:")) {
            object = Template(std::string(path.substr(7)), d.line);
            if (!object) return SourceError{*d.file, d.line, fmt::format("no prefab '{}'", path.substr(7))};
        } else if (!path.empty() && path[0] == '/') {
            // In "/World/Lamp/Bulb" the second slash is at 6, so the root name is the 5 characters
            // from 1, "World", and "Lamp/Bulb" is walked from there. "/World" has no second slash
            // and gives the root itself.
            const auto second = path.find('/', 1);
            const std::string_view rootName =
                path.substr(1, second == std::string::npos ? std::string::npos : second - 1);
            // Roots of this load are tried first, so a new object wins over an older one of the
            // same name.
            for (GameObject* r : report_.roots)
                if (r->name() == rootName) {
                    object = r;
                    break;
                }
            // A scene load replaces the current scene, so only the kept objects remain to be named.
            for (GameObject* r : engine_.Roots())
                if (!object && r->name() == rootName && !r->destroyRequested() && (!sceneLoad_ || r->keptAcrossLoads()))
                    object = r;
            if (object && second != std::string::npos) object = FindRelative(*object, path.substr(second + 1));
        } else if (path.starts_with("~/") || path == "~") {
            // "~" and "~/" are at most two characters long and give the file's root itself.
            object = d.fileRoot ? FindRelative(*d.fileRoot, path.size() > 2 ? path.substr(2) : "") : nullptr;
        } else {
            object = d.from ? FindRelative(*d.from, path) : nullptr;
        }
        if (!object) return SourceError{*d.file, d.line, fmt::format("no object at '{}'", d.path)};
        ResolvedTarget t{object, nullptr};
        if (!typeName.empty()) {
            const ComponentType* type = ComponentType::Find(typeName);
            if (!type) return SourceError{*d.file, d.line, fmt::format("unknown component type '{}'", typeName)};
            t.component = object->GetComponent(*type);
            if (!t.component)
                return SourceError{*d.file, d.line, fmt::format("{} has no {} component", PathOf(object), typeName)};
        }
        return t;
    }

    // Built once for each builder and shared by the references that name it. The template's own
    // references are only queued, so it is in the map before they are resolved, and a prefab that
    // refers to itself by "prefab:" finds this entry instead of building without end. A failed
    // build is kept as null and not tried again.
    GameObject* Template(const std::string& name, int line) {
        if (auto it = templates_.find(name); it != templates_.end()) return it->second;
        GameObject& holder = engine_.TemplateRoot();
        const std::string outerFile = file_;
        GameObject* t = BuildPrefabTree(name, line, &holder);
        file_ = outerFile;
        templates_[name] = t;
        return t;
    }

    Engine& engine_;
    SceneLibrary& library_;
    LoadReport& report_;
    std::vector<Deferred> deferred_;
    std::deque<std::string> files_;  // a deque, so that the names stay where they are
    const std::string* currentFile_ = nullptr;
    std::map<std::string, GameObject*> templates_;
    // Null except while SetField is loading a field.
    GameObject* holder_ = nullptr;
    GameObject* fileRoot_ = nullptr;
    int depth_ = 0;
};

}  // namespace

// A report may hold both roots and errors, so a caller has to look at the two separately. No
// objects are built when the file cannot be parsed or has no "objects"; an unknown key beside it
// is reported and the build goes on.
LoadReport SceneLibrary::BuildScene(Engine& engine, const std::filesystem::path& file) {
    LoadReport report;
    SceneBuilder builder(engine, *this, report);
    builder.file_ = file.string();
    builder.sceneLoad_ = true;
    // A scene file is read again at each load rather than kept: its tree is several times the
    // size of the objects built from it, and loading the same scene again is rare. Prefabs,
    // copied many times, stay parsed.
    std::optional<Expected<JsonDocument>> own;
    // A parse already in the cache is used, but a new one is not added. `own` holds the fresh
    // document until the function returns, as the builder works on its nodes by reference.
    const auto cached = cache_.find(file);
    const Expected<JsonDocument>& parsed = cached != cache_.end() ? *cached->second : own.emplace(ParseJsonFile(file));
    if (!parsed) {
        report.errors.push_back(parsed.error());
        return report;
    }
    for (auto& m : parsed->members)
        if (!IsKey(m.key, "objects") && !IsKey(m.key, "comment"))
            report.errors.push_back({file.string(), m.keyLine, fmt::format("unknown scene key '{}' (objects)", m.key)});
    const JsonNode* objects = parsed->Find("objects");
    if (!objects) {
        report.errors.push_back({file.string(), parsed->line, "a scene file holds {\"objects\": [...]}"});
        return report;
    }
    builder.BuildObjects(*objects, nullptr);
    builder.Resolve();
    return report;
}

LoadReport SceneLibrary::BuildPrefab(Engine& engine, const std::string& prefab, GameObject* parent) {
    LoadReport report;
    SceneBuilder builder(engine, *this, report);
    builder.file_ = PrefabFile(prefab).string();
    if (GameObject* root = builder.BuildPrefabTree(prefab, 0, parent)) report.roots.push_back(root);
    builder.Resolve();
    return report;
}

}  // namespace quill
