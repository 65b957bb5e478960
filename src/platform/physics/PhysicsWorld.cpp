#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace quill {
namespace {

bool IsLive(const Collider& c) {
    return c.enabled() && c.gameObject().activeInHierarchy() && !c.gameObject().destroyRequested();
}

bool Touching(const Collider& a, const Collider& b, const Aabb& ba, const Aabb& bb) {
    if (!ba.Overlaps(bb)) return false;
    auto* sa = dynamic_cast<const SphereCollider*>(&a);
    auto* sb = dynamic_cast<const SphereCollider*>(&b);
    if (sa && sb) {
        const float r = sa->WorldRadius() + sb->WorldRadius();
        const glm::vec3 d = sa->WorldCenter() - sb->WorldCenter();
        return glm::dot(d, d) <= r * r;
    }
    auto* boxA = dynamic_cast<const BoxCollider*>(&a);
    auto* boxB = dynamic_cast<const BoxCollider*>(&b);
    if ((sa && boxB) || (sb && boxA)) {
        const SphereCollider& s = sa ? *sa : *sb;
        const glm::vec3 c = s.WorldCenter();
        const glm::vec3 p = (sa ? boxB : boxA)->WorldBox().ClosestPoint(c);
        const float r = s.WorldRadius();
        return glm::dot(c - p, c - p) <= r * r;
    }
    if (boxA && boxB) return boxA->WorldBox().Overlaps(boxB->WorldBox());
    return true;  // a collider kind without an exact test: its world bounds decide
}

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

void Dispatch(Collider& self, Collider& other, bool enter) {
    GameObject& own = self.gameObject();
    Notify(own, other, enter);
    if (!HandleTable::Resolve(self.id()) || !HandleTable::Resolve(other.id())) return;
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
        Notify(body->gameObject(), other, enter);
}

}  // namespace

void PhysicsWorld::OnComponentAdded(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) colliders_.push_back(col);
    if (dynamic_cast<Rigidbody*>(&c)) bodies_.push_back(&c);
}

void PhysicsWorld::OnComponentRemoved(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        std::erase(colliders_, col);
        const ComponentId id = c.id();
        std::erase_if(contacts_, [&](auto& p) { return p.first == id || p.second == id; });
    }
    if (dynamic_cast<Rigidbody*>(&c)) std::erase(bodies_, &c);
}

void PhysicsWorld::OnActivationChanged(GameObject&) {}

void PhysicsWorld::Step() {
    // Broad phase: live colliders sorted by the low x of their world bounds.
    proxies_.clear();
    bounds_.clear();
    movers_.clear();
    bodyOwners_.clear();
    for (Component* body : bodies_) bodyOwners_.push_back(&body->gameObject());
    std::sort(bodyOwners_.begin(), bodyOwners_.end(), std::less<>());
    // The same answer as attachedRigidbody(), asking only the objects known to hold a body.
    auto hasBody = [this](const Collider& c) {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            if (std::binary_search(bodyOwners_.begin(), bodyOwners_.end(), o, std::less<>()) &&
                o->GetComponent<Rigidbody>())
                return true;
        return false;
    };
    for (Collider* c : colliders_) {
        if (!IsLive(*c)) continue;
        const int index = int(bounds_.size());
        bounds_.push_back(c->WorldBounds());
        movers_.push_back(hasBody(*c));
        proxies_.push_back({c, bounds_.back().min.x, bounds_.back().max.x, index});
    }
    std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) { return a.minX < b.minX; });
    current_.clear();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& a = proxies_[i];
        for (std::size_t j = i + 1; j < proxies_.size() && proxies_[j].minX <= a.maxX; ++j) {
            const Proxy& b = proxies_[j];
            // The tests that read only the frame's arrays go before those that visit the colliders.
            if (!movers_[std::size_t(a.index)] && !movers_[std::size_t(b.index)]) continue;
            if (!bounds_[std::size_t(a.index)].Overlaps(bounds_[std::size_t(b.index)])) continue;
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (&a.collider->gameObject() == &b.collider->gameObject()) continue;
            if (!Touching(*a.collider, *b.collider, bounds_[std::size_t(a.index)], bounds_[std::size_t(b.index)]))
                continue;
            ComponentId x = a.collider->id(), y = b.collider->id();
            if (y.index < x.index) std::swap(x, y);
            current_.emplace_back(x, y);
        }
    }
    auto less = [](const std::pair<ComponentId, ComponentId>& p, const std::pair<ComponentId, ComponentId>& q) {
        return p.first.index != q.first.index ? p.first.index < q.first.index : p.second.index < q.second.index;
    };
    std::sort(current_.begin(), current_.end(), less);

    std::vector<std::pair<ComponentId, ComponentId>> entered, exited;
    std::set_difference(current_.begin(), current_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(entered), less);
    std::set_difference(contacts_.begin(), contacts_.end(), current_.begin(), current_.end(),
                        std::back_inserter(exited), less);
    contacts_.swap(current_);

    // Dispatch after detection; a hook may destroy or disable either side.
    auto send = [](const std::pair<ComponentId, ComponentId>& p, bool enter) {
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
    for (auto& p : exited) send(p, false);
    for (auto& p : entered) send(p, true);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, unsigned layerMask) const {
    float best = std::numeric_limits<float>::infinity();
    Collider* bestCollider = nullptr;
    for (Collider* c : colliders_) {
        if (!IsLive(*c)) continue;
        const int layer = c->gameObject().layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << unsigned(layer)))) continue;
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
