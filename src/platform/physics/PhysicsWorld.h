#pragma once
// Trigger contacts and ray casts. Contacts are found once per frame with a sort-and-sweep
// broad phase over world bounds, buffered, and dispatched after detection to both sides if
// they are still alive.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handles.h"

namespace quill {

class Collider;
class Component;
class ComponentType;
class GameObject;

struct Aabb {
    glm::vec3 min{0}, max{0};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    glm::vec3 point{0};
};

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
};

class PhysicsWorld {
public:
    void OnComponentAdded(Component& c);
    void OnComponentRemoved(Component& c);
    // What can change a static collider's bounds or its taking part reaches the world as it
    // happens: the object's being active or destroyed, a collider switched on or off, a move of
    // the object or above it, a change of shape. Only those statics are looked at again.
    void OnActivationChanged(GameObject& o);
    void OnEnabledChanged(Component& c);
    void OnMoved(GameObject& o);
    void OnColliderChanged(Collider& c);
    // An object moved to another parent, or a rigid body is on its way out: which colliders
    // move is worked out again before the next step.
    void OnHierarchyChanged() { layoutDirty_ = true; }
    void OnDestroyRequested(Component& c);
    void Step();
    // Nearest hit among active, enabled colliders on layers in the mask, unlimited length.
    bool Raycast(const Ray& ray, RaycastHit& hit, unsigned layerMask = ~0u) const;
    // The same, among only the colliders `accept` takes (a camera's view passes through
    // triggers and its own target).
    bool Raycast(const Ray& ray, RaycastHit& hit, unsigned layerMask,
                 const std::function<bool(const Collider&)>& accept) const;
    // Each active, enabled solid collider (triggers left out) on layers in the mask whose world
    // bounds meet the box, once, until `visit` returns true; true when it stopped there. The
    // static ones are found by the sorted search of the last step, those changed since and the
    // movers one by one, so the cost follows what lies near the box, not the whole world.
    bool ForEachSolidOverlapping(const Aabb& box, unsigned layerMask,
                                 const std::function<bool(const Collider&)>& visit) const;
    std::size_t ContactCount() const;

private:
    using Pair = std::pair<ComponentId, ComponentId>;
    enum class Role : std::uint8_t { None, Collider, Body };
    Role RoleOf(Component& c);
    std::unordered_map<const ComponentType*, Role> roles_;
    // A collider in this frame's sweep: what the first tests of a pair read, copied out of the
    // collider for a tight loop.
    struct Proxy {
        Aabb bounds;
        bool trigger;
        Collider* collider;
        float minX() const { return bounds.min.x; }
        float maxX() const { return bounds.max.x; }
    };
    void Classify();
    void RefreshStatics();
    void LookAgain(Collider& c);
    void Recheck(Collider& c);
    void AddPairIfTouching(const Proxy& a, const Proxy& b);
    void Settle(Collider& finder);
    void DropOwned(std::size_t slot);
    void Compact();
    static bool RefreshBounds(Collider& c);
    GameObject* BodyHolder(const Collider& c) const;
    void Dispatch(Collider& self, Collider& other, bool enter) const;
    static bool Touching(const Collider& a, const Collider& b);

    // Every collider in the order added; removed ones leave a hole until the list is compacted,
    // so a removal costs the same however many colliders there are.
    std::vector<Collider*> colliders_;
    std::size_t holes_ = 0;
    // Every pair has one collider that finds it (see Step), and that one keeps it: each step a
    // finder's pairs are compared with its own list from the last, so only the pairs that began
    // or ended are put in order to be told, never every contact.
    struct Owned {
        Collider* finder;
        std::uint32_t step;       // the last step that looked at the finder
        std::vector<Pair> pairs;  // first < second by index, in order
    };
    std::vector<Owned> owned_;
    std::vector<std::vector<Pair>> spare_;  // lists of finders gone quiet, kept for reuse
    std::uint32_t stepCount_ = 0;
    std::vector<Pair> found_, entered_, exited_;
    // Colliders with a rigid body on their object or above, worked out again only when
    // colliders, bodies or parents change; the others are static and keep their bounds.
    bool layoutDirty_ = true;
    std::vector<Collider*> moving_;  // in the order along x of the last step
    std::vector<Collider*> idleMovers_;
    std::vector<Collider*> static_;
    // Statics whose bounds only they know (no kind the world can watch): looked at every step.
    std::vector<Collider*> unwatched_;
    // Statics changed since the last step; all of them after the lists were worked out again.
    std::vector<Collider*> changed_;
    bool recheckAll_ = true;
    // Colliders sorted by their low x, for the search of the ones whose bounds meet a box.
    // Those much wider than the typical one are kept apart, so the window a search scans stays
    // as narrow as the typical collider. With slabs (the statics, sorted once and searched every
    // step) the sorted colliders are cut into slabs along x as wide as the widest of them, each
    // slab sorted by low z: a search reads the two or three slabs the box reaches and, in each,
    // only the colliders near it along z, however many colliders there are.
    class SortedSet {
    public:
        explicit SortedSet(bool slabs = false) : slabs_(slabs) {}
        void Clear() {
            narrow_.clear(), wide_.clear(), slabList_.clear(), slabAt_.clear();
            cellsX_ = cellsZ_ = 0;
        }
        void Add(const Proxy& p) { narrow_.push_back(p); }
        // Added in about the order of their low x (movers in last frame's order), the sort
        // is close to linear.
        void Sort();
        void AppendColliders(std::vector<Collider*>& out) const;
        template <class F>
        void ForEachOverlapping(const Aabb& box, F&& visit) const;
        // With slabs: the cell of a grid over the slabs (a slab wide, the deepest collider deep)
        // that holds the box's low corner, or ~0 when the box lies outside the grid or is larger
        // than a cell. Boxes in one cell lie close enough to be searched as one.
        std::uint32_t CellOf(const Aabb& box) const;
        std::uint32_t cellCount() const { return cellsX_ * cellsZ_; }

    private:
        template <class F>
        void NarrowOverlapping(const Aabb& box, F& visit) const;
        struct Slab {
            std::int64_t index;
            std::uint32_t begin;  // into narrow_; the slab ends where the next begins
        };
        void CutIntoSlabs();
        std::int64_t SlabOf(float x) const;
        std::vector<Proxy> narrow_, wide_;
        std::vector<float> widths_;
        std::vector<Slab> slabList_;  // ends with one past the last, at the end of narrow_
        // For each slab index from the first one on, the first slab in the list at or after it;
        // the last entry is the list's end. Empty when the indices are too far apart.
        std::vector<std::uint32_t> slabAt_;
        std::int64_t firstSlab_ = 0;
        float narrowWidth_ = 0;
        float narrowDepth_ = 0;  // along z, with slabs
        float origin_ = 0;       // where slab 0 begins
        // The grid of CellOf: cellsX_ columns from origin_ on, cellsZ_ rows from originZ_ on;
        // none (0 cells) when it would be much larger than the list.
        std::uint32_t cellsX_ = 0, cellsZ_ = 0;
        float originZ_ = 0;
        float perColumn_ = 0, perRow_ = 0;  // cells a metre
        double perSlab_ = 1;                // slabs a metre
        bool slabs_;
    };
    // The live static colliders, triggers apart from solid ones, sorted again only when one of
    // them changed; the live movers, sorted every frame.
    bool staticsChanged_ = true;
    SortedSet staticTriggers_{true}, staticSolids_{true}, movers_;
    std::vector<Proxy> triggerMovers_, solidMovers_;
    // Solid movers whose low corners share a cell of the static triggers' grid are searched
    // once, with a box around them all, and each keeps what meets its own bounds: in a crowd
    // the search is paid per place, not per mover. Per cell the group it has this step (~0 for
    // none); per group its box and its first member; per mover the next member of its group.
    struct Group {
        Aabb box;
        std::uint32_t first;
        std::uint32_t cell;
    };
    void SearchSolidMovers();
    std::vector<std::uint32_t> cellGroup_;
    std::vector<Group> groups_;
    std::vector<std::uint32_t> nextInGroup_;
    std::vector<const Proxy*> candidates_;
    bool crowded_ = true;  // the last look found movers sharing cells; the first step looks
    // Every rigid body, and the objects holding one, sorted: a collider then learns whether it
    // moves without a type test on every component up its parent chain.
    std::vector<Component*> bodies_;
    std::vector<const GameObject*> bodyOwners_;
};

}  // namespace quill
