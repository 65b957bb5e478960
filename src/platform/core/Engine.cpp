/*
 * Runs the world of game objects: it builds, wakes, clones, updates and destroys them, and swaps
 * scenes. Objects are built dormant, a state in which none of their hooks run, and Wake then
 * brings a subtree to life through RefreshActive. Destroy only flags and queues; FlushDestroys
 * later runs the hooks, releases the handles and frees the memory last, because the update lists
 * hold plain pointers. A step runs starts, physics, updates, scheduled calls, late updates and
 * destroys in that order, and loads a requested scene only once all of that is done.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "platform/core/ComponentType.h"
#include "platform/core/SceneLibrary.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Platform.h"
#include "platform/ui/UiSystem.h"

namespace quill {
// Engines can nest: the one current before is remembered here and put back by the destructor.
// current_ changes only in the body, so the physics, UI and scene parts are constructed while the
// former engine is still current.
Engine::Engine(Platform& platform)
    : platform_(platform),
      previous_(current_),
      physics_(std::make_unique<PhysicsWorld>()),
      ui_(std::make_unique<UiSystem>()),
      scenes_(std::make_unique<SceneLibrary>()) {
    current_ = this;
}

Engine::~Engine() {
    // Tear down without running game hooks: the app is over.
    scheduler_.Clear();
    roots_.clear();
    templateRoot_ = nullptr;
    // Handles are released before any object is deleted, so a lookup made from a destructor during
    // the clear finds nothing rather than a freed object.
    for (auto& o : objects_) {
        for (auto& c : o->components_) HandleTable::Release(c->id_);
        HandleTable::Release(o->id_);
    }
    objects_.clear();
    if (current_ == this) current_ = previous_;
}

// objects_ owns every object, while children_ and roots_ only point at them. The dormant flag
// makes RefreshActive treat the object as inactive, so components and children can be attached
// before any hook runs. Each object built this way needs a later Wake or Discard, apart from the
// template root, which stays dormant.
GameObject& Engine::CreateDormant(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& o = *object;
    o.id_ = HandleTable::Allocate(&o);
    objects_.push_back(std::move(object));
    o.dormant_ = true;
    o.LinkParent(parent);
    if (parent) {
        parent->children_.push_back(&o);
        parent->ChildrenChanged();
    } else {
        roots_.push_back(&o);
    }
    return o;
}

// The flag is cleared over the whole subtree before anything is refreshed. Clearing it one object
// at a time would let a parent's hooks run while its children still counted as dormant.
void Engine::Wake(GameObject& root) {
    std::function<void(GameObject&)> clear = [&](GameObject& o) {
        o.dormant_ = false;
        for (auto* c : o.children_) clear(*c);
    };
    clear(root);
    RefreshActive(root, !root.parent_ || root.parent_->activeInHierarchy_);
}

// Gives back the handles at once, but the memory is freed only by the next FlushDestroys.
void Engine::Discard(GameObject& o) {
    // Never woken: no hooks to run, only the slots to give back.
    o.destroyRequested_ = true;
    Unlink(o);
    Release(o);
}

// A child leaves its parent's list immediately. A root stays in roots_, recognisable by released_,
// until FlushDestroys compacts that list in one pass.
void Engine::Unlink(GameObject& o) {
    if (GameObject* parent = o.parent_) {
        auto& from = parent->children_;
        from.erase(std::remove(from.begin(), from.end(), &o), from.end());
        parent->ChildrenChanged();
        o.LinkParent(nullptr);
    } else {
        rootsDirty_ = true;
    }
}

// On failure the errors are logged, everything built so far is thrown away and null is returned.
// Nothing was woken by then, so no hooks of the broken prefab have run.
GameObject* Engine::SpawnPrefab(const std::string& prefab, GameObject* parent) {
    LoadReport report = scenes_->BuildPrefab(*this, prefab, parent);
    if (!report) {
        for (auto& e : report.errors) platform_.Log(e.ToString());
        for (auto* r : report.roots) Discard(*r);
        FlushDestroys();
        return nullptr;
    }
    GameObject* root = report.roots.empty() ? nullptr : report.roots.front();
    if (root) Wake(*root);
    return root;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = CreateDormant(std::move(name), parent);
    Wake(o);
    return o;
}

// Made on first use and never woken. Being inactive, it keeps everything under it inactive too,
// and Roots leaves it out, so searches don't come across templates. ReplaceScene resets the
// pointer so that each scene gets its own.
GameObject& Engine::TemplateRoot() {
    if (!templateRoot_) {
        templateRoot_ = &CreateDormant("(templates)", nullptr);
        templateRoot_->activeSelf_ = false;
        templateRoot_->isTemplate_ = true;
    }
    return *templateRoot_;
}

// The owner, type and handle are set, and physics and UI told, before Awake, so the hook can
// already use them. On an inactive object no hook runs now; RefreshActive does it when the object
// becomes active.
Component& Engine::AddComponent(GameObject& object, const ComponentType& type) {
    auto component = type.create();
    Component& c = *component;
    c.object_ = &object;
    c.type_ = &type;
    c.id_ = HandleTable::Allocate(&c);
    object.components_.push_back(std::move(component));
    if (type.hasUpdate) updaters_.push_back(&c);
    if (type.hasLateUpdate) lateUpdaters_.push_back(&c);
    physics_->OnComponentAdded(c);
    ui_->OnComponentAdded(c);
    if (object.activeInHierarchy_) {
        // Set before the call, so that a refresh triggered from inside Awake doesn't run Awake a
        // second time.
        c.awoken_ = true;
        c.Awake();
        // Awake may have disabled or destroyed its own component, in which case it is neither
        // enabled nor queued for Start.
        if (c.enabled_ && !c.destroyRequested_) {
            c.OnEnable();
            pendingStarts_.push_back(c.id_);
        }
    }
    return c;
}

// Works out whether the object is active and runs hooks only if that changed. Children are visited
// even when it did not, since one of them may have changed by itself. Parents are handled before
// their children.
void Engine::RefreshActive(GameObject& o, bool parentActive) {
    const bool now = parentActive && o.activeSelf_ && !o.isTemplate_ && !o.dormant_;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        // Hooks may add components; walk by index.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (now) {
                if (!c.awoken_) {
                    c.awoken_ = true;
                    c.Awake();
                }
                // Tested again because Awake may just have switched the object or the component
                // off.
                if (c.enabled_ && o.activeInHierarchy_) {
                    c.OnEnable();
                    // A component switched off and on before its first Start is queued twice;
                    // RunStarts skips the second entry because started_ is set by then.
                    if (!c.started_) pendingStarts_.push_back(c.id_);
                }
            } else if (c.awoken_ && c.enabled_) {
                // Reached only by components that were awake and enabled, so OnDisable isn't
                // called on one that never became active.
                c.OnDisable();
            }
        }
        physics_->OnActivationChanged(o);
    }
    // A hook may have re-parented or toggled children; copy the list first.
    auto children = o.children_;
    // A child that a hook moved to another parent is passed over: AdoptChild has refreshed it
    // under its new parent.
    for (auto* child : children)
        if (child->parent_ == &o) RefreshActive(*child, o.activeInHierarchy_);
}

void Engine::OnActiveChanged(GameObject& object) {
    RefreshActive(object, !object.parent_ || object.parent_->activeInHierarchy_);
}

// Physics hears of the change even on an inactive object, the hooks do not. A component that isn't
// awake yet gets its OnEnable from RefreshActive, after Awake.
void Engine::OnEnabledChanged(Component& c) {
    physics_->OnEnabledChanged(c);
    if (!c.object_->activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_) {
        c.OnEnable();
        if (!c.started_) pendingStarts_.push_back(c.id_);
    } else {
        c.OnDisable();
    }
}

GameObject& Engine::AdoptChild(GameObject& o, GameObject* parent) {
    // The old list has to be picked before LinkParent changes parent_, or the object would be
    // searched for in its new parent's list and stay in the old one.
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), &o), from.end());
    if (o.parent_) o.parent_->ChildrenChanged();
    o.LinkParent(parent);
    if (parent) {
        parent->children_.push_back(&o);
        parent->ChildrenChanged();
    } else {
        roots_.push_back(&o);
    }
    o.transform_.MarkDirty();
    physics_->OnHierarchyChanged();
    // Comes last because it may run hooks, which should find the object already in its new place
    // in the tree.
    RefreshActive(o, !parent || parent->activeInHierarchy_);
    return o;
}

// The first half of a clone: copies the objects and creates blank components, but no fields, since
// a field may refer to an object that hasn't been copied yet. `pairs` and `objectMap` record which
// original became which copy.
GameObject& Engine::CloneTree(const GameObject& original, GameObject* parent,
                              std::vector<std::pair<const Component*, Component*>>& pairs,
                              std::vector<std::pair<ObjectId, ObjectId>>& objectMap) {
    GameObject& copy = CreateDormant(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.SetLocalPosition(original.transform_.localPosition());
    copy.transform_.SetLocalRotation(original.transform_.localRotation());
    copy.transform_.SetLocalScale(original.transform_.localScale());
    objectMap.emplace_back(original.id_, copy.id_);
    for (auto& c : original.components_) {
        // A component or child already marked for destruction is left out of the copy, though it
        // still exists until the next flush.
        if (c->destroyRequested_) continue;
        auto component = c->type_->create();
        Component& nc = *component;
        nc.object_ = &copy;
        nc.type_ = c->type_;
        nc.id_ = HandleTable::Allocate(&nc);
        nc.enabled_ = c->enabled_;
        copy.components_.push_back(std::move(component));
        if (nc.type_->hasUpdate) updaters_.push_back(&nc);
        if (nc.type_->hasLateUpdate) lateUpdaters_.push_back(&nc);
        physics_->OnComponentAdded(nc);
        ui_->OnComponentAdded(nc);
        pairs.emplace_back(c.get(), &nc);
    }
    for (auto* child : original.children_)
        if (!child->destroyRequested_) CloneTree(*child, &copy, pairs, objectMap);
    return copy;
}

// Fields are copied before the copy wakes, so Awake and OnEnable see the original's values and not
// the defaults.
GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject& copy = CloneDormant(original, parent);
    Wake(copy);
    return copy;
}

GameObject& Engine::CloneDormant(const GameObject& original, GameObject* parent) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<std::pair<ObjectId, ObjectId>> objectMap;
    GameObject& copy = CloneTree(original, parent, pairs, objectMap);
    copy.name_ = original.name_ + "(Clone)";
    if (original.isTemplate_ || (original.parent_ && original.parent_->isTemplate_)) copy.isTemplate_ = false;
    if (!parent) {
        // A copy made without a parent keeps the original's world placement.
        copy.transform_.SetPosition(original.transform_.position());
        copy.transform_.SetRotation(original.transform_.rotation());
    }
    Remapper remap;
    // Only references into the cloned tree are redirected. If handle 5 was copied as 9, a field
    // holding 5 gets 9, while a field holding 2, an object outside the tree, keeps 2.
    remap.object = [&](ObjectId id) {
        for (auto& [from, to] : objectMap)
            if (from == id) return to;
        return id;
    };
    remap.component = [&](ComponentId id) {
        for (auto& [from, to] : pairs)
            if (from->id_ == id) return to->id_;
        return id;
    };
    // The second half of the clone, run when every copy exists, so references work in either
    // direction between objects. Only declared fields are carried over; other members keep what
    // create() gave them.
    for (auto& [from, to] : pairs) {
        void* dst = to->type_->self(*to);
        // `self` takes a non-const component, hence the cast; the source is passed on as a const
        // pointer and is only read.
        const void* src = from->type_->self(const_cast<Component&>(*from));
        for (auto& field : to->type_->fields) field.copy(dst, src, remap);
    }
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
    // Placed before it wakes, so that its own hooks see where it is.
    GameObject& copy = CloneDormant(original, parent);
    copy.transform_.SetPosition(position);
    copy.transform_.SetRotation(rotation);
    Wake(copy);
    return copy;
}

// The object stays in the tree with valid handles until the next flush, but searches and updates
// skip it from now on. A second call does nothing, so it is queued once.
void Engine::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(object.id_);
    physics_->OnActivationChanged(object);  // its colliders take part no more
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    componentDestroyQueue_.push_back(component.id_);
    physics_->OnDestroyRequested(component);
}

// The mark goes on the root because ReplaceScene looks only at roots when it decides what to keep.
void Engine::DontDestroyOnLoad(GameObject& object) { object.root().keepAcrossLoads_ = true; }

// Returns a copy, with the scene's own roots first and those kept across loads after them, so a
// name search prefers an object of the current scene.
std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    // Roots destroyed in the flush under way have left already, though not yet the list.
    for (auto* r : roots_)
        if (!r->keepAcrossLoads_ && !r->isTemplate_ && !r->released_) out.push_back(r);
    for (auto* r : roots_)
        if (r->keepAcrossLoads_ && !r->isTemplate_ && !r->released_) out.push_back(r);
    return out;
}

GameObject* Engine::FindRoot(std::string_view name) const {
    for (auto* r : Roots())
        if (r->name_ == name && !r->destroyRequested_) return r;
    return nullptr;
}

// Visits parents before children. When `visit` returns false the whole walk ends, whereas an
// object that is skipped takes only its own subtree with it.
void Engine::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyRequested_) return true;
        if (!includeInactive && !o.activeInHierarchy_) return true;
        if (!visit(o)) return false;
        for (auto* child : o.children_)
            if (!walk(*child)) return false;
        return true;
    };
    for (auto* r : Roots())
        if (!walk(*r)) return;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            if (o.tag_ != tag) return true;
            found = &o;
            return false;
        },
        false);
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& o) {
            if (o.tag_ == tag) out.push_back(&o);
            return true;
        },
        false);
    return out;
}

// Returns the first match in walk order; a component of a derived type counts, and ones marked for
// destruction don't.
Component* Engine::FindFirstComponent(const ComponentType& type, bool includeInactive) const {
    Component* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components_)
                if (!c->destroyRequested_ && type.isInstance(*c)) {
                    found = c.get();
                    return false;
                }
            return true;
        },
        includeInactive);
    return found;
}

void Engine::SetTimeScale(double scale) {
    // Negative values become 0. At 0 the scaled time stands still, but steps, updates and unscaled
    // time go on.
    timeScale_ = std::max(0.0, scale);
    platform_.Trace("timescale", {{"value", timeScale_}});
}

// Entries are handles because a component can be destroyed while it waits. The loop goes by index
// because a Start that enables something can make the vector grow and move.
void Engine::RunStarts() {
    // Starts may enable further components; those start in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = HandleTable::Resolve(pendingStarts_[i]);
        if (!c || c->started_ || c->destroyRequested_ || c->object_->destroyRequested_) continue;
        if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;  // starts when enabled again
        // Set before the call, so that a repeated entry later in the list is skipped.
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

namespace {
void AddCompensated(double& sum, double& carry, double value) {
    const double y = value - carry;
    const double t = sum + y;
    // Kahan summation: carry keeps what rounding added or dropped. With three digits, 100 plus 0.4
    // stays 100 and carry becomes -0.4; the next 0.4 is then added as 0.8, giving 101 with carry
    // 0.2. Compiler options that reorder floating-point sums would reduce this to zero.
    carry = (t - sum) - y;
    sum = t;
}
}  // namespace

// The update pass below is the hottest loop of a frame, and how fast it runs moves with where
// it lands in a cache line of code; a fixed start keeps it from shifting whenever unrelated code
// grows or shrinks.
[[gnu::aligned(64)]] void Engine::Step(double dt) {
    // While this is set, LoadScene only records its request, so a scene is never swapped while the
    // loops below walk the lists.
    inFrame_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    // With dt 0.02 and a time scale of 0.5, deltaTime_ is 0.01: time_ advances by that and
    // unscaledTime_ by the full 0.02.
    deltaTime_ = dt * timeScale_;
    AddCompensated(unscaledTime_, unscaledTimeCarry_, dt);
    AddCompensated(time_, timeCarry_, deltaTime_);
    platform_.clock.FramePassed(dt);
    platform_.DrainLog();
    for (auto& hook : frameStartHooks) hook();

    // Runs before the updates, which skip components that haven't started, so a component has its
    // Start before its first Update.
    RunStarts();
    physics_->Step();

    // Asked immediately before each call, not once per frame, since an earlier Update may have
    // disabled or destroyed a later component.
    auto live = [](Component* c) {
        return c->started_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->destroyRequested_ &&
               !c->object_->destroyRequested_;
    };
    // Components added during the pass start next frame and are not visited now.
    // Ask for the components a few steps ahead, and their objects a little closer, so a frame
    // over more objects than the caches hold does not wait on memory at every one; the last few
    // have nothing ahead to ask for.
    const std::size_t n = updaters_.size();
    std::size_t i = 0;
    // With 30 updaters this loop handles 0 to 5 and the next one 6 to 29, asking for objects ahead
    // only up to 17. Adding to i, rather than subtracting from the unsigned n, keeps lists shorter
    // than 24 from wrapping round.
    for (; i + 24 < n; ++i) {
        __builtin_prefetch(updaters_[i + 24]);
        __builtin_prefetch(&updaters_[i + 12]->gameObject());
        if (Component* c = updaters_[i]; live(c)) c->Update();
    }
    for (; i < n; ++i) {
        if (i + 12 < n) __builtin_prefetch(&updaters_[i + 12]->gameObject());
        if (Component* c = updaters_[i]; live(c)) c->Update();
    }
    scheduler_.Run(time_, frameCount_);
    for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i)
        if (Component* c = lateUpdaters_[i]; live(c)) c->LateUpdate();

    // Placed after the last walk over the lists, since compacting them shifts their entries.
    FlushDestroys();
    inFrame_ = false;
    if (hasPendingScene_) PerformSceneLoad();
}

// Repeats until both queues are empty, because the hooks it runs may destroy more. Each queue is
// moved out first, so new requests go into a fresh one and not into the one being walked.
void Engine::FlushDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto id : components)
            if (Component* c = HandleTable::Resolve(id)) DestroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto id : objects)
            if (GameObject* o = HandleTable::Resolve(id)) DestroyNow(*o);
    }
    if (listsDirty_) {
        // Reads the id out of the component itself, so the memory must still exist here; the
        // graveyard and the objects are cleared only after these passes.
        auto dead = [](Component* c) { return !HandleTable::Resolve(c->id_); };
        std::erase_if(updaters_, dead);
        std::erase_if(lateUpdaters_, dead);
        if (rootsDirty_) std::erase_if(roots_, [](GameObject* r) { return r->released_; });
        rootsDirty_ = false;
        listsDirty_ = false;
        graveyard_.clear();
        // Freed objects are deleted last, after the lists no longer point at their components.
        // Objects are only ever freed by Release, which marks the lists, so a quiet frame skips the scan.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !HandleTable::Resolve(o->id_); });
    }
}

// OnDisable runs only if the component was in effect, and OnDestroy only if it was ever awake. The
// handle is released after both, so the hooks can still look the component up.
void Engine::DestroyComponentNow(Component& c) {
    if (c.awoken_ && c.enabled_ && c.object_->activeInHierarchy_) c.OnDisable();
    if (c.awoken_) c.OnDestroy();
    scheduler_.DropOwner(c.id_);
    physics_->OnComponentRemoved(c);
    ui_->OnComponentRemoved(c);
    HandleTable::Release(c.id_);
    listsDirty_ = true;
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Keep the component alive until the lists are compacted at the end of the flush.
        graveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::DestroyNow(GameObject& o) {
    o.destroyRequested_ = true;
    // Disable first (the whole subtree leaves the hierarchy), then destroy.
    if (o.activeInHierarchy_) {
        // Switching the object off makes RefreshActive call OnDisable through the whole subtree
        // before the first OnDestroy runs.
        o.activeSelf_ = false;
        RefreshActive(o, false);
    }
    std::function<void(GameObject&)> destroyHooks = [&](GameObject& node) {
        node.destroyRequested_ = true;
        for (auto& c : node.components_) {
            c->destroyRequested_ = true;
            if (c->awoken_) c->OnDestroy();
        }
        for (auto* child : node.children_) destroyHooks(*child);
    };
    // All OnDestroy hooks run before the object is unlinked and released, so they still find its
    // parent, its children and their handles.
    destroyHooks(o);
    Unlink(o);
    Release(o);
}

// Ends the life of a subtree without freeing memory. Once the handles are released, Resolve no
// longer finds these objects, and that is how FlushDestroys picks what to remove.
void Engine::Release(GameObject& o) {
    o.released_ = true;
    for (auto* child : o.children_) Release(*child);
    for (auto& c : o.components_) {
        scheduler_.DropOwner(c->id_);
        physics_->OnComponentRemoved(*c);
        ui_->OnComponentRemoved(*c);
        HandleTable::Release(c->id_);
    }
    listsDirty_ = true;
    HandleTable::Release(o.id_);
}

// There is room for one request, so a later call replaces an earlier one. Outside a step or
// another load the scene is loaded before this returns.
void Engine::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
    pendingSceneFile_.clear();
    hasPendingScene_ = true;
    if (!inFrame_ && !loadingScene_) PerformSceneLoad();
}

void Engine::LoadScene(int buildIndex) {
    const auto& list = scenes_->SceneList();
    if (buildIndex < 0 || buildIndex >= int(list.size())) {
        platform_.Log(fmt::format("Engine: scene with build index {} is not in the scene list", buildIndex));
        return;
    }
    LoadScene(list[std::size_t(buildIndex)]);
}

// Replaces the scene at once instead of queueing, and names it after the file:
// "levels/Harbour.json" becomes "Harbour". The result tells only whether this file loaded, not a
// further scene it asked for while waking.
bool Engine::LoadSceneFile(const std::filesystem::path& file) {
    const bool loaded = ReplaceScene(file.stem().string(), file);
    if (hasPendingScene_ && !inFrame_ && !loadingScene_) PerformSceneLoad();
    return loaded;
}

int Engine::activeSceneIndex() const {
    const auto& list = scenes_->SceneList();
    auto it = std::find(list.begin(), list.end(), activeScene_);
    return it == list.end() ? -1 : int(it - list.begin());
}

void Engine::PerformSceneLoad() {
    // A scene that asks for another while it wakes chains loads here; a scene that keeps asking
    // (one that loads itself) goes on loading once at the end of each frame instead of hanging.
    constexpr int kChainedLoadsAtOnce = 16;
    for (int chained = 0; hasPendingScene_ && chained < kChainedLoadsAtOnce; ++chained) {
        // Cleared before loading, so a request made by the new scene sets it again and the loop
        // carries on with that one.
        hasPendingScene_ = false;
        // Copied because a request made during the load overwrites pendingScene_.
        const std::string name = pendingScene_;
        if (!scenes_->HasScene(name)) {
            platform_.Log(fmt::format("Engine: scene '{}' cannot be loaded: it is not in the scene folder", name));
            continue;
        }
        ReplaceScene(name, scenes_->SceneFile(name));
    }
}

// The new scene is built dormant beside the old one, which is destroyed only when the build
// succeeded; that is what lets a broken file leave the current scene untouched.
bool Engine::ReplaceScene(const std::string& name, const std::filesystem::path& file) {
    // A load asked for while this one builds or wakes its objects is kept pending for the caller.
    struct LoadingFlag {
        bool& flag;
        bool was;
        // Remembers the earlier value, so a load nested in another leaves the flag set when it
        // ends.
        explicit LoadingFlag(bool& f) : flag(f), was(std::exchange(f, true)) {}
        ~LoadingFlag() { flag = was; }
    } loading(loadingScene_);
    // Collected before building, since the new scene's roots join the same list.
    std::vector<GameObject*> old;
    for (auto* root : roots_)
        if (!root->keepAcrossLoads_) old.push_back(root);
    GameObject* oldTemplates = templateRoot_;
    // Set aside so that templates in the new scene get a root of their own; the old one is put
    // back if the build fails.
    templateRoot_ = nullptr;
    LoadReport report = scenes_->BuildScene(*this, file);
    if (!report) {
        // A scene that cannot be read is refused whole; the current scene stays.
        for (auto& e : report.errors) platform_.Log(e.ToString());
        for (auto* r : report.roots) Discard(*r);
        if (templateRoot_) Discard(*templateRoot_);
        templateRoot_ = oldTemplates;
        FlushDestroys();
        return false;
    }
    for (auto* root : old) Destroy(*root);
    // The old template root is normally in `old` as well, being a root itself; Destroy ignores the
    // second request.
    if (oldTemplates) Destroy(*oldTemplates);
    // Finishes the old scene's OnDisable and OnDestroy hooks before anything in the new scene
    // wakes.
    FlushDestroys();
    activeScene_ = name;
    platform_.Trace("scene", {{"name", name}});
    for (auto* root : report.roots)
        if (HandleTable::Resolve(root->id_)) Wake(*root);
    // Objects that removed themselves while waking go before the first frame.
    FlushDestroys();
    return true;
}

// Handles are collected first and the hooks called afterwards, because a hook may add or destroy
// objects while the walk would still be going on. Components that are disabled or on inactive
// objects are not told.
void Engine::SendApplicationPause(bool paused) {
    std::vector<ComponentId> targets;
    ForEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components_)
                if (c->enabled_) targets.push_back(c->id_);
            return true;
        },
        false);
    for (auto id : targets)
        if (Component* c = HandleTable::Resolve(id)) c->OnApplicationPause(paused);
}

}  // namespace quill
