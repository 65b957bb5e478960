#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/LaneMath.h"
#include "platform/physics/Collider.h"

namespace quill {
namespace {

bool IsLive(const Collider& c) {
    return c.enabled() && c.gameObject().activeInHierarchy() && !c.gameObject().destroyRequested();
}

}  // namespace

namespace {

void Notify(GameObject& target, Collider& other, bool enter) {
    // Hooks may add components; walk by index and skip the ones on their way out.
    auto& list = target.components();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (!c.enabled()) continue;
        if (enter)
            c.OnTriggerEnter(other);
        else
            c.OnTriggerExit(other);
        if (!HandleTable::Resolve(other.id())) return;
    }
}

}  // namespace

GameObject* PhysicsWorld::BodyHolder(const Collider& c) const {
    // Bodies and parents are as they were when the lists were worked out, unless marked since.
    if (!layoutDirty_) return c.bodyHolder_;
    Rigidbody* body = c.attachedRigidbody();
    return body ? &body->gameObject() : nullptr;
}

void PhysicsWorld::Dispatch(Collider& self, Collider& other, bool enter) const {
    GameObject& own = self.gameObject();
    Notify(own, other, enter);
    if (!HandleTable::Resolve(self.id()) || !HandleTable::Resolve(other.id())) return;
    if (GameObject* holder = BodyHolder(self); holder && holder != &own) Notify(*holder, other, enter);
}

PhysicsWorld::Role PhysicsWorld::RoleOf(Component& c) {
    // Every instance of a declared type is of the same class: the type answers once for all.
    const ComponentType* type = &c.type();
    auto [it, fresh] = roles_.try_emplace(type, Role::None);
    if (fresh)
        it->second = dynamic_cast<Collider*>(&c)    ? Role::Collider
                     : dynamic_cast<Rigidbody*>(&c) ? Role::Body
                                                    : Role::None;
    return it->second;
}

void PhysicsWorld::OnComponentAdded(Component& c) {
    const Role role = RoleOf(c);
    if (role == Role::None) return;
    if (role == Role::Collider) {
        auto* col = static_cast<Collider*>(&c);
        col->slot_ = std::uint32_t(colliders_.size());
        colliders_.push_back(col);
        layoutDirty_ = true;
    } else {
        auto* body = static_cast<Rigidbody*>(&c);
        body->slot_ = std::uint32_t(bodies_.size());
        bodies_.push_back(body);
        layoutDirty_ = true;
    }
}

void PhysicsWorld::OnComponentRemoved(Component& c) {
    const Role role = RoleOf(c);
    if (role == Role::None) return;
    if (role == Role::Collider) {
        auto* col = static_cast<Collider*>(&c);
        if (col->slot_ < colliders_.size() && colliders_[col->slot_] == col) {
            colliders_[col->slot_] = nullptr;
            ++holes_;
        }
        layoutDirty_ = true;
        // Its contacts end without an exit; the other sides stop counting them.
        if (col->contacts_ > 0 || col->ownedSlot_ != ~0u) {
            const ComponentId id = c.id();
            auto drop = [&](const Pair& p) {
                if (p.first != id && p.second != id) return false;
                if (auto* other = static_cast<Collider*>(HandleTable::Resolve(p.first == id ? p.second : p.first)))
                    --other->contacts_;
                return true;
            };
            if (col->ownedSlot_ != ~0u) {
                for (const Pair& p : owned_[col->ownedSlot_].pairs) drop(p);
                DropOwned(col->ownedSlot_);
            }
            for (Owned& o : owned_) std::erase_if(o.pairs, drop);
            col->contacts_ = 0;
        }
        // Holes are cleared out once they are half the list, so the list stays short.
        if (holes_ > 64 && holes_ * 2 > colliders_.size()) Compact();
    } else {
        auto* body = static_cast<Rigidbody*>(&c);
        if (body->slot_ < bodies_.size() && bodies_[body->slot_] == body) {
            auto* last = static_cast<Rigidbody*>(bodies_.back());
            bodies_[body->slot_] = last;
            last->slot_ = body->slot_;
            bodies_.pop_back();
        }
        layoutDirty_ = true;
    }
}

void PhysicsWorld::OnDestroyRequested(Component& c) {
    // A body on its way out no longer makes its colliders move.
    if (RoleOf(c) == Role::Body) layoutDirty_ = true;
}

void PhysicsWorld::LookAgain(Collider& c) {
    // Until the lists are worked out again every static is looked at anyway; a mover is every step.
    if (layoutDirty_ || c.mover_ || c.queued_ || c.slot_ >= colliders_.size() || colliders_[c.slot_] != &c) return;
    c.queued_ = true;
    changed_.push_back(&c);
}

void PhysicsWorld::OnActivationChanged(GameObject& o) {
    if (layoutDirty_) return;
    for (const auto& c : o.components())
        if (RoleOf(*c) == Role::Collider) LookAgain(static_cast<Collider&>(*c));
}

void PhysicsWorld::OnEnabledChanged(Component& c) {
    if (layoutDirty_) return;
    if (RoleOf(c) == Role::Collider) LookAgain(static_cast<Collider&>(c));
}

void PhysicsWorld::OnMoved(GameObject& o) { OnActivationChanged(o); }

void PhysicsWorld::OnColliderChanged(Collider& c) { LookAgain(c); }

void PhysicsWorld::Compact() {
    std::erase(colliders_, nullptr);
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = std::uint32_t(i);
    holes_ = 0;
}

// Brings a collider's world bounds and placement up to date; true when the bounds changed.
bool PhysicsWorld::RefreshBounds(Collider& c) {
    // A kind the world does not know keeps its bounds to itself: always worked out again.
    const std::uint32_t version = c.transform().worldVersion();
    if (version == c.boundsVersion_ && c.shapeVersion_ == c.boundsShapeVersion_ && c.shape_ != Collider::Shape::Other)
        return false;
    const Aabb before = c.bounds_;
    // The same values as WorldBounds, WorldBox, WorldCenter and WorldRadius, kept for the pair tests.
    if (c.shape_ == Collider::Shape::Sphere) {
        const auto& sphere = static_cast<const SphereCollider&>(c);
        // TransformPoint on the placement just worked out, without copying it out first.
        c.worldCenter_ = lanes::TransformPoint(c.transform().world_, c.center_);
        // The radius follows the scales above; while they stand (only the place moved) it does too.
        const std::uint32_t linear = c.transform().linearVersion_;
        if (linear != c.boundsLinearVersion_ || c.shapeVersion_ != c.boundsShapeVersion_ || c.boundsVersion_ == 0) {
            c.worldRadius_ = sphere.WorldRadius();
            c.boundsLinearVersion_ = linear;
        }
        c.bounds_ = {c.worldCenter_ - glm::vec3(c.worldRadius_), c.worldCenter_ + glm::vec3(c.worldRadius_)};
    } else {
        c.bounds_ = c.WorldBounds();
        if (c.shape_ == Collider::Shape::Box) {
            auto& box = static_cast<BoxCollider&>(c);
            box.worldBox_ = box.WorldBox();
        }
    }
    c.boundsVersion_ = version;
    c.boundsShapeVersion_ = c.shapeVersion_;
    return c.bounds_.min != before.min || c.bounds_.max != before.max;
}

void PhysicsWorld::Classify() {
    if (holes_ > 0) Compact();
    bodyOwners_.clear();
    for (Component* body : bodies_) bodyOwners_.push_back(&body->gameObject());
    std::sort(bodyOwners_.begin(), bodyOwners_.end(), std::less<>());
    // The same answer as attachedRigidbody(), asking only the objects known to hold a body.
    auto bodyHolder = [this](const Collider& c) -> GameObject* {
        for (GameObject* o = &c.gameObject(); o; o = o->parent())
            if (std::binary_search(bodyOwners_.begin(), bodyOwners_.end(), o, std::less<>()) &&
                o->GetComponent<Rigidbody>())
                return o;
        return nullptr;
    };
    moving_.clear();
    static_.clear();
    unwatched_.clear();
    // The list of changed statics may name colliders removed since; every static is looked at.
    changed_.clear();
    for (Collider* c : colliders_) {
        c->bodyHolder_ = bodyHolder(*c);
        c->mover_ = c->bodyHolder_ != nullptr;
        c->queued_ = false;
        (c->mover_ ? moving_ : static_).push_back(c);
        if (!c->mover_ && c->shape_ == Collider::Shape::Other) unwatched_.push_back(c);
    }
    // A move of a static's object or of anything above it reaches OnMoved.
    for (Collider* c : moving_) c->transform().watched_ = false;
    for (Collider* c : static_) c->transform().watched_ = true;
    recheckAll_ = true;
    staticsChanged_ = true;
    layoutDirty_ = false;
}

namespace {
// Insertion sort while the list is nearly in order, as colliders that moved a little since the
// last frame are; past a budget of moves it hands the rest to a full sort.
template <class T, class Less>
void SortNearlyInOrder(std::vector<T>& items, Less less) {
    std::size_t budget = 4 * items.size() + 16;
    for (auto i = items.begin(); i != items.end(); ++i) {
        if (i == items.begin() || !less(*i, *(i - 1))) continue;
        T moving = std::move(*i);
        auto j = i;
        do {
            *j = std::move(*(j - 1));
            --j;
        } while (j != items.begin() && less(moving, *(j - 1)) && --budget > 0);
        *j = std::move(moving);
        if (budget == 0) {
            std::sort(items.begin(), items.end(), less);
            return;
        }
    }
}
}  // namespace

void PhysicsWorld::SortedSet::AppendColliders(std::vector<Collider*>& out) const {
    for (const Proxy& p : narrow_) out.push_back(p.collider);
    for (const Proxy& p : wide_) out.push_back(p.collider);
}

void PhysicsWorld::SortedSet::Sort() {
    // The typical width is the median; a collider over eight times as wide (a ground, a large
    // zone) is searched on its own, so it does not widen every search's window.
    wide_.clear();
    narrowWidth_ = 0;
    if (narrow_.empty()) return;
    widths_.clear();
    for (const Proxy& p : narrow_) widths_.push_back(p.maxX() - p.minX());
    const auto middle = widths_.begin() + std::ptrdiff_t(widths_.size() / 2);
    std::nth_element(widths_.begin(), middle, widths_.end());
    const float limit = std::max(*middle, 0.0f) * 8;
    // With slabs a collider much deeper along z than the typical one is kept apart too.
    float depthLimit = std::numeric_limits<float>::infinity();
    if (slabs_) {
        widths_.clear();
        for (const Proxy& p : narrow_) widths_.push_back(p.bounds.max.z - p.bounds.min.z);
        std::nth_element(widths_.begin(), middle, widths_.end());
        depthLimit = std::max(*middle, 0.0f) * 8;
    }
    auto wide = [&](const Proxy& p) {
        return !(p.maxX() - p.minX() <= limit) || !(p.bounds.max.z - p.bounds.min.z <= depthLimit);
    };
    for (const Proxy& p : narrow_)
        if (wide(p)) wide_.push_back(p);
    if (!wide_.empty()) std::erase_if(narrow_, wide);
    for (const Proxy& p : narrow_) narrowWidth_ = std::max(narrowWidth_, p.maxX() - p.minX());
    // A little over, so no rounding at the window's edge can leave a touching pair out.
    narrowWidth_ = narrowWidth_ * 1.001f + 1e-4f;
    auto byMinX = [](const Proxy& a, const Proxy& b) { return a.minX() < b.minX(); };
    SortNearlyInOrder(narrow_, byMinX);
    SortNearlyInOrder(wide_, byMinX);
    if (slabs_) CutIntoSlabs();
}

std::int64_t PhysicsWorld::SortedSet::SlabOf(float x) const {
    // Never decreasing in x, so a collider's slab lies between those of the search's ends.
    // Clamped first (a far or missing value lands at an end), then rounded down: the cast
    // rounds toward zero, so a negative value with a fraction goes one lower.
    constexpr double kFar = 4e18;
    double t = (double(x) - double(origin_)) * perSlab_;
    t = t >= -kFar ? (t <= kFar ? t : kFar) : -kFar;
    const auto whole = std::int64_t(t);
    return whole - std::int64_t(double(whole) > t);
}

void PhysicsWorld::SortedSet::CutIntoSlabs() {
    slabList_.clear();
    slabAt_.clear();
    narrowDepth_ = 0;
    if (narrow_.empty()) return;
    origin_ = narrow_.front().minX();
    perSlab_ = 1.0 / double(narrowWidth_);
    for (std::size_t i = 0; i < narrow_.size(); ++i) {
        const std::int64_t slab = SlabOf(narrow_[i].minX());
        if (slabList_.empty() || slabList_.back().index != slab) slabList_.push_back({slab, std::uint32_t(i)});
        narrowDepth_ = std::max(narrowDepth_, narrow_[i].bounds.max.z - narrow_[i].bounds.min.z);
    }
    narrowDepth_ = narrowDepth_ * 1.001f + 1e-4f;
    slabList_.push_back({std::numeric_limits<std::int64_t>::max(), std::uint32_t(narrow_.size())});
    // Where each slab index from the first to the last starts in the list, when that range is not
    // much longer than the list: a search then finds its first slab without a binary search.
    firstSlab_ = slabList_.front().index;
    const std::int64_t span = slabList_[slabList_.size() - 2].index - firstSlab_ + 1;
    slabAt_.clear();
    if (span <= std::int64_t(4 * slabList_.size() + 64)) {
        for (std::uint32_t s = 0; s + 1 < slabList_.size(); ++s)
            while (std::int64_t(slabAt_.size()) <= slabList_[s].index - firstSlab_) slabAt_.push_back(s);
        slabAt_.push_back(std::uint32_t(slabList_.size() - 1));
    }
    auto byMinZ = [](const Proxy& a, const Proxy& b) { return a.bounds.min.z < b.bounds.min.z; };
    for (std::size_t s = 0; s + 1 < slabList_.size(); ++s)
        std::sort(narrow_.begin() + slabList_[s].begin, narrow_.begin() + slabList_[s + 1].begin, byMinZ);
    // The grid of CellOf: cells a slab wide and the deepest collider deep over the colliders' low
    // corners, kept to a few cells a collider.
    cellsX_ = cellsZ_ = 0;
    float lowZ = narrow_.front().bounds.min.z, highZ = lowZ;
    for (const Proxy& p : narrow_) {
        lowZ = std::min(lowZ, p.bounds.min.z);
        highZ = std::max(highZ, p.bounds.min.z);
    }
    const double columns = std::floor((double(narrow_.back().minX()) - double(origin_)) * perSlab_) + 1;
    const double rows = std::floor((double(highZ) - double(lowZ)) / double(narrowDepth_)) + 1;
    if (columns >= 1 && rows >= 1 && columns * rows <= 4.0 * double(narrow_.size()) + 64) {
        cellsX_ = std::uint32_t(columns);
        cellsZ_ = std::uint32_t(rows);
        originZ_ = lowZ;
        perRow_ = float(1.0 / double(narrowDepth_));
        perColumn_ = float(perSlab_);
    }
}

std::uint32_t PhysicsWorld::SortedSet::CellOf(const Aabb& box) const {
    // Which cell a box falls in decides only which boxes are searched together, never what a
    // search finds, so the cell is worked out roughly, in floats.
    const float x = (box.min.x - origin_) * perColumn_;
    const float z = (box.min.z - originZ_) * perRow_;
    // Outside the grid, larger than a cell or not finite: searched on its own.
    if (!(x >= 0 && x < float(cellsX_) && z >= 0 && z < float(cellsZ_))) return ~0u;
    if (!(box.max.x - box.min.x <= narrowWidth_ && box.max.z - box.min.z <= narrowDepth_)) return ~0u;
    return std::uint32_t(x) * cellsZ_ + std::uint32_t(z);
}

template <class F>
void PhysicsWorld::SortedSet::ForEachOverlapping(const Aabb& box, F&& visit) const {
    if (slabs_) {
        // The slabs from the one of the box's low x less the widest width to the one of its high
        // x; in each, from the box's low z less the deepest depth to its high z.
        const std::int64_t last = SlabOf(box.max.x);
        const std::int64_t first = SlabOf(box.min.x - narrowWidth_);
        const Slab* s;
        if (!slabAt_.empty()) {
            const std::int64_t at = first - firstSlab_;
            s = slabList_.data() +
                (at <= 0 ? 0 : slabAt_[std::size_t(std::min<std::int64_t>(at, std::int64_t(slabAt_.size()) - 1))]);
        } else {
            s = std::lower_bound(slabList_.data(), slabList_.data() + slabList_.size(), first,
                                 [](const Slab& slab, std::int64_t i) { return slab.index < i; });
        }
        const float fromZ = box.min.z - narrowDepth_;
        for (; s != slabList_.data() + slabList_.size() && s->index <= last; ++s) {
            const Proxy* end = narrow_.data() + s[1].begin;
            const Proxy* p = std::lower_bound(narrow_.data() + s->begin, end, fromZ,
                                              [](const Proxy& q, float z) { return q.bounds.min.z < z; });
            for (; p != end && p->bounds.min.z <= box.max.z; ++p)
                if (p->bounds.Overlaps(box)) visit(*p);
        }
    } else {
        NarrowOverlapping(box, visit);
    }
    for (const Proxy& w : wide_) {
        if (w.minX() > box.max.x) break;
        if (w.bounds.Overlaps(box)) visit(w);
    }
}

template <class F>
void PhysicsWorld::SortedSet::NarrowOverlapping(const Aabb& box, F& visit) const {
    // Anything meeting the box along x starts at most the widest narrow width before it.
    const float from = box.min.x - narrowWidth_;
    const Proxy* p = std::lower_bound(narrow_.data(), narrow_.data() + narrow_.size(), from,
                                      [](const Proxy& q, float x) { return q.minX() < x; });
    for (const Proxy* end = narrow_.data() + narrow_.size(); p != end && p->minX() <= box.max.x; ++p)
        if (p->bounds.Overlaps(box)) visit(*p);
}

void PhysicsWorld::Recheck(Collider& c) {
    const bool live = IsLive(c);
    if (live != c.listedLive_ || c.isTrigger_ != c.listedTrigger_) {
        c.listedLive_ = live;
        c.listedTrigger_ = c.isTrigger_;
        staticsChanged_ = true;
    }
    // Working the bounds out leaves the transform and those above it clean, so its next move
    // is reported. One not live is looked at again when it comes back.
    if (live && RefreshBounds(c)) staticsChanged_ = true;
}

void PhysicsWorld::RefreshStatics() {
    // A static collider keeps its bounds until its placement, its shape or its being live
    // changes, and each of those puts it on the list of changed ones.
    if (recheckAll_) {
        for (Collider* c : static_) Recheck(*c);
        for (Collider* c : changed_) c->queued_ = false;
        changed_.clear();
        recheckAll_ = false;
    } else {
        // Looking again may move nothing, but a hook never runs here: the list cannot grow.
        for (Collider* c : changed_) {
            c->queued_ = false;
            Recheck(*c);
        }
        changed_.clear();
        for (Collider* c : unwatched_) Recheck(*c);
    }
    if (!staticsChanged_) return;
    staticsChanged_ = false;
    staticTriggers_.Clear();
    staticSolids_.Clear();
    for (Collider* c : static_)
        if (c->listedLive_) (c->isTrigger_ ? staticTriggers_ : staticSolids_).Add({c->bounds_, c->isTrigger_, c});
    staticTriggers_.Sort();
    staticSolids_.Sort();
}

bool PhysicsWorld::Touching(const Collider& a, const Collider& b) {
    // The exact test by the kinds of the two, on the placements kept with the bounds.
    using Shape = Collider::Shape;
    const bool sa = a.shape_ == Shape::Sphere, sb = b.shape_ == Shape::Sphere;
    if (sa && sb) {
        const float r = a.worldRadius_ + b.worldRadius_;
        const glm::vec3 d = a.worldCenter_ - b.worldCenter_;
        return glm::dot(d, d) <= r * r;
    }
    const bool boxA = a.shape_ == Shape::Box, boxB = b.shape_ == Shape::Box;
    if ((sa && boxB) || (sb && boxA)) {
        const Collider& s = sa ? a : b;
        const glm::vec3 c = s.worldCenter_;
        const glm::vec3 p = static_cast<const BoxCollider&>(sa ? b : a).worldBox_.ClosestPoint(c);
        const float r = s.worldRadius_;
        return glm::dot(c - p, c - p) <= r * r;
    }
    if (boxA && boxB)
        return static_cast<const BoxCollider&>(a).worldBox_.Overlaps(static_cast<const BoxCollider&>(b).worldBox_);
    return true;  // a collider kind without an exact test: its world bounds decide
}

void PhysicsWorld::AddPairIfTouching(const Proxy& pa, const Proxy& pb) {
    // Bounds overlap and one side is a trigger; the exact test of the two shapes decides.
    Collider& a = *pa.collider;
    Collider& b = *pb.collider;
    if (&a.gameObject() == &b.gameObject()) return;
    if (!Touching(a, b)) return;
    ComponentId x = a.id(), y = b.id();
    if (y.index < x.index) std::swap(x, y);
    found_.emplace_back(x, y);
}

namespace {
bool PairLess(const std::pair<ComponentId, ComponentId>& p, const std::pair<ComponentId, ComponentId>& q) {
    return p.first.index != q.first.index ? p.first.index < q.first.index : p.second.index < q.second.index;
}
}  // namespace

std::size_t PhysicsWorld::ContactCount() const {
    std::size_t count = 0;
    for (const Owned& o : owned_) count += o.pairs.size();
    return count;
}

void PhysicsWorld::DropOwned(std::size_t slot) {
    owned_[slot].finder->ownedSlot_ = ~0u;
    owned_[slot].pairs.clear();
    spare_.push_back(std::move(owned_[slot].pairs));
    if (slot + 1 != owned_.size()) {
        owned_[slot] = std::move(owned_.back());
        owned_[slot].finder->ownedSlot_ = std::uint32_t(slot);
    }
    owned_.pop_back();
}

void PhysicsWorld::Settle(Collider& finder) {
    // What this collider found in this step against what it had: the difference began or ended.
    // Most movers touch nothing and had nothing.
    if (found_.empty() && finder.ownedSlot_ == ~0u) return;
    if (finder.ownedSlot_ == ~0u) {
        finder.ownedSlot_ = std::uint32_t(owned_.size());
        owned_.push_back({&finder, stepCount_, {}});
        if (!spare_.empty()) {
            owned_.back().pairs = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    Owned& o = owned_[finder.ownedSlot_];
    o.step = stepCount_;
    if (found_.size() > 1) std::sort(found_.begin(), found_.end(), PairLess);
    auto same = [](const Pair& p, const Pair& q) { return !PairLess(p, q) && !PairLess(q, p); };
    if (std::equal(found_.begin(), found_.end(), o.pairs.begin(), o.pairs.end(), same)) return;
    std::set_difference(found_.begin(), found_.end(), o.pairs.begin(), o.pairs.end(), std::back_inserter(entered_),
                        PairLess);
    std::set_difference(o.pairs.begin(), o.pairs.end(), found_.begin(), found_.end(), std::back_inserter(exited_),
                        PairLess);
    o.pairs.assign(found_.begin(), found_.end());
}

void PhysicsWorld::Step() {
    if (layoutDirty_) Classify();
    RefreshStatics();
    triggerMovers_.clear();
    solidMovers_.clear();
    idleMovers_.clear();
    for (std::size_t i = 0, n = moving_.size(); i < n; ++i) {
        // The objects of the movers a few ahead, so a frame over many does not wait on memory.
        if (i + 4 < n) __builtin_prefetch(&moving_[i + 4]->gameObject());
        Collider* c = moving_[i];
        if (!IsLive(*c)) {
            idleMovers_.push_back(c);
            continue;
        }
        RefreshBounds(*c);
        (c->isTrigger_ ? triggerMovers_ : solidMovers_).push_back({c->bounds_, c->isTrigger_, c});
    }
    // Movers are searched only by trigger movers; without one they need no sorting.
    if (!triggerMovers_.empty()) {
        movers_.Clear();
        // In last step's order along x, so they come nearly sorted.
        for (Collider* c : moving_)
            if (IsLive(*c)) movers_.Add({c->bounds_, c->isTrigger_, c});
        movers_.Sort();
        // The next step visits the movers in this one's order along x.
        moving_.clear();
        movers_.AppendColliders(moving_);
        moving_.insert(moving_.end(), idleMovers_.begin(), idleMovers_.end());
    }

    // A contact needs a body on one side and a trigger on one side, so only those pairs are
    // visited: a trigger mover searches every other mover and every static collider, a solid
    // mover only the static triggers. Two trigger movers find each other twice; the one with
    // the lower address keeps the pair. So every pair has one finder.
    ++stepCount_;
    entered_.clear();
    exited_.clear();
    for (const Proxy& a : triggerMovers_) {
        found_.clear();
        movers_.ForEachOverlapping(a.bounds, [&](const Proxy& b) {
            if (b.collider == a.collider || (b.trigger && b.collider < a.collider)) return;
            AddPairIfTouching(a, b);
        });
        staticSolids_.ForEachOverlapping(a.bounds, [&](const Proxy& b) { AddPairIfTouching(a, b); });
        staticTriggers_.ForEachOverlapping(a.bounds, [&](const Proxy& b) { AddPairIfTouching(a, b); });
        Settle(*a.collider);
    }
    SearchSolidMovers();
    // A finder not looked at in this step (switched off, on its way out, no longer moving) has
    // its contacts end; a finder that touches nothing any more gives its list back.
    for (std::size_t i = 0; i < owned_.size();) {
        Owned& o = owned_[i];
        if (o.step != stepCount_) {
            exited_.insert(exited_.end(), o.pairs.begin(), o.pairs.end());
            o.pairs.clear();
        }
        if (o.pairs.empty())
            DropOwned(i);
        else
            ++i;
    }
    // Told in the order of the pairs, as if every contact were sorted at once.
    std::sort(entered_.begin(), entered_.end(), PairLess);
    std::sort(exited_.begin(), exited_.end(), PairLess);
    if (!entered_.empty() && !exited_.empty()) {
        // A pair whose finder changed (a mover that became a trigger) left one list and joined
        // another: it neither began nor ended.
        std::vector<Pair>& kept = found_;
        kept.clear();
        std::set_difference(entered_.begin(), entered_.end(), exited_.begin(), exited_.end(), std::back_inserter(kept),
                            PairLess);
        if (kept.size() != entered_.size()) {
            std::vector<Pair> ended;
            std::set_difference(exited_.begin(), exited_.end(), entered_.begin(), entered_.end(),
                                std::back_inserter(ended), PairLess);
            exited_.swap(ended);
            entered_.swap(kept);
        }
    }
    auto count = [](const Pair& p, int by) {
        for (ComponentId id : {p.first, p.second})
            if (auto* c = static_cast<Collider*>(HandleTable::Resolve(id))) c->contacts_ += std::uint32_t(by);
    };
    for (auto& p : exited_) count(p, -1);
    for (auto& p : entered_) count(p, 1);

    // Dispatch after detection; a hook may destroy or disable either side.
    auto send = [this](const Pair& p, bool enter) {
        auto* a = static_cast<Collider*>(HandleTable::Resolve(p.first));
        auto* b = static_cast<Collider*>(HandleTable::Resolve(p.second));
        if (!a || !b) return;
        // Switching a collider off ends its contacts silently, as common engines do.
        if (!enter && (!IsLive(*a) || !IsLive(*b))) return;
        Dispatch(*a, *b, enter);
        a = static_cast<Collider*>(HandleTable::Resolve(p.first));
        b = static_cast<Collider*>(HandleTable::Resolve(p.second));
        if (a && b) Dispatch(*b, *a, enter);
    };
    for (auto& p : exited_) send(p, false);
    for (auto& p : entered_) send(p, true);
}

void PhysicsWorld::SearchSolidMovers() {
    // Which finder settles first does not matter: what began and ended is put in order after.
    auto searchAlone = [this](const Proxy& a) {
        found_.clear();
        staticTriggers_.ForEachOverlapping(a.bounds, [&](const Proxy& b) { AddPairIfTouching(a, b); });
        Settle(*a.collider);
    };
    const Proxy* movers = solidMovers_.data();
    const auto count = std::uint32_t(solidMovers_.size());
    // Searching by cell pays only where movers share cells, and sorting them into cells costs
    // every mover a little: once a look finds them mostly apart, they are searched one by one
    // until the next look, some frames later.
    constexpr std::uint32_t kLookEvery = 32;
    const std::uint32_t cells = staticTriggers_.cellCount();
    if (cells == 0 || (!crowded_ && stepCount_ % kLookEvery != 0)) {
        for (std::uint32_t i = 0; i < count; ++i) searchAlone(movers[i]);
        return;
    }
    const std::uint32_t none = ~0u;
    groups_.clear();
    if (cellGroup_.size() != cells) cellGroup_.assign(cells, none);
    nextInGroup_.resize(count);
    std::uint32_t searches = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Proxy& a = movers[i];
        const std::uint32_t cell = staticTriggers_.CellOf(a.bounds);
        if (cell == none) {
            searchAlone(a);
            ++searches;
            continue;
        }
        std::uint32_t& at = cellGroup_[cell];
        if (at == none) {
            at = std::uint32_t(groups_.size());
            groups_.push_back({a.bounds, i, cell});
            nextInGroup_[i] = none;
        } else {
            Group& g = groups_[at];
            g.box.min = glm::min(g.box.min, a.bounds.min);
            g.box.max = glm::max(g.box.max, a.bounds.max);
            nextInGroup_[i] = g.first;
            g.first = i;
        }
    }
    searches += std::uint32_t(groups_.size());
    // Crowded while sharing saves at least a quarter of the searches.
    crowded_ = 4 * std::uint64_t(searches) <= 3 * std::uint64_t(count);
    for (const Group& g : groups_) {
        cellGroup_[g.cell] = none;
        if (nextInGroup_[g.first] == none) {
            searchAlone(movers[g.first]);
            continue;
        }
        // What meets a member's bounds meets the group's box, which holds them all.
        candidates_.clear();
        staticTriggers_.ForEachOverlapping(g.box, [&](const Proxy& b) { candidates_.push_back(&b); });
        for (std::uint32_t i = g.first; i != none; i = nextInGroup_[i]) {
            const Proxy& a = movers[i];
            found_.clear();
            for (const Proxy* b : candidates_)
                if (b->bounds.Overlaps(a.bounds)) AddPairIfTouching(a, *b);
            Settle(*a.collider);
        }
    }
}

namespace {
bool OnLayers(const Collider& c, unsigned layerMask) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer <= 31 && (layerMask & (1u << unsigned(layer)));
}
}  // namespace

bool PhysicsWorld::ForEachSolidOverlapping(const Aabb& box, unsigned layerMask,
                                           const std::function<bool(const Collider&)>& visit) const {
    // The bounds are worked out afresh: a sphere's kept bounds may differ from them in the last bit.
    const auto take = [&](const Collider& c) {
        return !c.isTrigger() && IsLive(c) && OnLayers(c, layerMask) && c.WorldBounds().Overlaps(box) && visit(c);
    };
    // Until the next step has worked the lists out again, every collider is looked at.
    if (layoutDirty_ || recheckAll_) {
        for (const Collider* c : colliders_)
            if (c && take(*c)) return true;
        return false;
    }
    // The sorted statics are searched with a box a little larger, so no rounding of the kept
    // bounds leaves one out; those changed since the step, and those whose bounds only they
    // know, are looked at on their own below.
    Aabb around = box;
    const glm::vec3 margin = 1e-2f + 1e-5f * glm::max(glm::abs(box.min), glm::abs(box.max));
    around.min -= margin;
    around.max += margin;
    bool stopped = false;
    staticSolids_.ForEachOverlapping(around, [&](const Proxy& p) {
        const Collider& c = *p.collider;
        if (!stopped && !c.queued_ && c.shape_ != Collider::Shape::Other) stopped = take(c);
    });
    if (stopped) return true;
    for (const Collider* c : changed_)
        if (take(*c)) return true;
    for (const Collider* c : unwatched_)
        if (!c->queued_ && take(*c)) return true;
    for (const Collider* c : moving_)
        if (take(*c)) return true;
    return false;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, unsigned layerMask) const {
    return Raycast(ray, hit, layerMask, {});
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, unsigned layerMask,
                           const std::function<bool(const Collider&)>& accept) const {
    float best = std::numeric_limits<float>::infinity();
    Collider* bestCollider = nullptr;
    for (Collider* c : colliders_) {
        if (!c || !IsLive(*c) || !OnLayers(*c, layerMask)) continue;
        if (accept && !accept(*c)) continue;
        const float t = c->Raycast(ray.origin, ray.direction);
        if (t >= 0 && t < best) {
            best = t;
            bestCollider = c;
        }
    }
    if (!bestCollider) return false;
    hit.collider = bestCollider;
    hit.distance = best * glm::length(ray.direction);
    hit.point = ray.origin + ray.direction * best;
    return true;
}

}  // namespace quill
