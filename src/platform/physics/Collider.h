#pragma once
// Box and sphere colliders, and the rigid body that makes a collider a mover. Trigger
// contacts need a trigger on one side and a rigid body on one side, as in common engines.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0};

    virtual Aabb WorldBounds() const = 0;
    // Distance along the ray to the first hit, or a negative number for a miss.
    virtual float Raycast(glm::vec3 origin, glm::vec3 direction) const = 0;
    Rigidbody* attachedRigidbody() const;

    template <class D>
    static void DeclareCollider(TypeBuilder<D>& d) {
        d.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }
};

// A box placed in the world: centre, unit axes and half extents along them.
struct OrientedBox {
    glm::vec3 center{0};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.5f};
    bool Overlaps(const OrientedBox& other) const;
    glm::vec3 ClosestPoint(glm::vec3 p) const;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1};
    Aabb WorldBounds() const override;
    OrientedBox WorldBox() const;
    float Raycast(glm::vec3 origin, glm::vec3 direction) const override;
    static void Declare(TypeBuilder<BoxCollider>& d) {
        DeclareCollider(d);
        d.Field("size", &BoxCollider::size);
    }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Aabb WorldBounds() const override;
    float Raycast(glm::vec3 origin, glm::vec3 direction) const override;
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
    static void Declare(TypeBuilder<SphereCollider>& d) {
        DeclareCollider(d);
        d.Field("radius", &SphereCollider::radius);
    }
};

class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
    static void Declare(TypeBuilder<Rigidbody>& d) {
        d.Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity);
    }
};

}  // namespace quill
