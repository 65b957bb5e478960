#pragma once
// Box and sphere colliders, and the rigid body that makes a collider a mover. Trigger
// contacts need a trigger on one side and a rigid body on one side, as in common engines.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {

class Rigidbody;

// A box placed in the world: centre, unit axes and half extents along them.
struct OrientedBox {
    glm::vec3 center{0};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.5f};
    bool Overlaps(const OrientedBox& other) const;
    glm::vec3 ClosestPoint(glm::vec3 p) const;
};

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

protected:
    enum class Shape : std::uint8_t { Other, Box, Sphere };
    Collider() : shape_(Shape::Other) {}
    explicit Collider(Shape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;
    // What the physics world keeps with each collider: its kind (so a pair test needs no type
    // test), its place in the world's list, and the world bounds with what they were worked out
    // from, so a collider that stays where it is keeps them from frame to frame.
    Shape shape_;
    bool mover_ = false;
    bool listedLive_ = false;
    bool listedTrigger_ = false;
    std::uint32_t slot_ = 0;
    std::uint32_t contacts_ = 0;
    std::uint32_t boundsVersion_ = 0;  // the transform's world version; 0 before the first
    glm::vec3 boundsCenter_{0};
    glm::vec3 boundsExtent_{0};  // a box's size, or a sphere's radius in x
    Aabb bounds_;
    OrientedBox worldBox_;      // a box's placement in the world
    glm::vec3 worldCenter_{0};  // a sphere's centre and radius in the world
    float worldRadius_ = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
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
    SphereCollider() : Collider(Shape::Sphere) {}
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

private:
    friend class PhysicsWorld;
    std::uint32_t slot_ = 0;  // place in the physics world's list of bodies
};

}  // namespace quill
