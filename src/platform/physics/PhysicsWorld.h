#pragma once
// Trigger contacts and ray casts. Contacts are found once per frame with a sort-and-sweep
// broad phase over world bounds, buffered, and dispatched after detection to both sides if
// they are still alive.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handles.h"

namespace quill {

class Collider;
class Component;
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
    void OnActivationChanged(GameObject& o);
    void Step();
    // Nearest hit among active, enabled colliders on layers in the mask, unlimited length.
    bool Raycast(const Ray& ray, RaycastHit& hit, unsigned layerMask = ~0u) const;
    std::size_t ContactCount() const { return contacts_.size(); }

private:
    struct Proxy {
        Collider* collider;
        float minX, maxX;
        int index;
    };
    std::vector<Collider*> colliders_;
    std::vector<std::pair<ComponentId, ComponentId>> contacts_;  // sorted, first < second by index
    std::vector<std::pair<ComponentId, ComponentId>> current_;
    std::vector<Proxy> proxies_;
    std::vector<Aabb> bounds_;
    std::vector<char> movers_;
    // Every rigid body, and each frame the objects holding one, sorted: a collider then learns
    // whether it moves without a type test on every component up its parent chain.
    std::vector<Component*> bodies_;
    std::vector<const GameObject*> bodyOwners_;
};

}  // namespace quill
