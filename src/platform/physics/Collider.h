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
    // A change of shape reaches the physics world at once, so a collider that stays as it is
    // costs nothing from frame to frame.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);

    virtual Aabb WorldBounds() const = 0;
    // Distance along the ray to the first hit, or a negative number for a miss.
    virtual float Raycast(glm::vec3 origin, glm::vec3 direction) const = 0;
    Rigidbody* attachedRigidbody() const;

    template <class D>
    static void DeclareCollider(TypeBuilder<D>& d) {
        d.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
            .Property("center", &Collider::center, &Collider::SetCenter);
    }

protected:
    enum class Shape : std::uint8_t { Other, Box, Sphere };
    Collider() : shape_(Shape::Other) {}
    explicit Collider(Shape shape) : shape_(shape) {}
    // Tells the physics world that the bounds are to be worked out again.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    // What the physics world keeps with each collider: its kind (so a pair test needs no type
    // test), its place in the world's list, and the world bounds with what they were worked out
    // from, so a collider that stays where it is keeps them from frame to frame. What a moving
    // sphere reads every frame (its radius, in SphereCollider, comes right after) fits in three
    // cache lines; a box keeps its placement in the world in BoxCollider.
    bool isTrigger_ = false;
    Shape shape_;
    bool mover_ = false;
    bool queued_ = false;  // in the world's list of statics to look at again
    bool listedLive_ = false;
    bool listedTrigger_ = false;
    glm::vec3 center_{0};
    std::uint32_t slot_ = 0;
    std::uint32_t contacts_ = 0;
    std::uint32_t ownedSlot_ = ~0u;          // where the world keeps the contacts this one found; ~0 for none
    std::uint32_t boundsVersion_ = 0;        // the transform's world version; 0 before the first
    std::uint32_t boundsLinearVersion_ = 0;  // and its rotation and scale version
    // Counts the changes of shape (centre, size, radius) through their setters, the only way
    // to change them; the bounds were worked out at boundsShapeVersion_.
    std::uint32_t shapeVersion_ = 1;
    std::uint32_t boundsShapeVersion_ = 0;
    Aabb bounds_;
    glm::vec3 worldCenter_{0};  // a sphere's centre and radius in the world
    float worldRadius_ = 0;
    GameObject* bodyHolder_ = nullptr;  // the object with the rigid body that moves a mover
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size);
    Aabb WorldBounds() const override;
    OrientedBox WorldBox() const;
    float Raycast(glm::vec3 origin, glm::vec3 direction) const override;
    static void Declare(TypeBuilder<BoxCollider>& d) {
        DeclareCollider(d);
        d.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    }

private:
    friend class PhysicsWorld;
    glm::vec3 size_{1};
    OrientedBox worldBox_;  // its placement in the world, kept with the bounds
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Aabb WorldBounds() const override;
    float Raycast(glm::vec3 origin, glm::vec3 direction) const override;
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;
    static void Declare(TypeBuilder<SphereCollider>& d) {
        DeclareCollider(d);
        d.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    }

private:
    float radius_ = 0.5f;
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
