#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// Axes follow the usual game-engine convention: y up, z forward, x right; Euler angles are
// degrees, applied z, then x, then y.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/LaneMath.h"

namespace quill {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        MarkMoved();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        MarkDirty();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        linearStale_ = true;
        MarkMoved();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void Translate(glm::vec3 delta, Space space = Space::Self) {
        if (!parent_) {
            // A root's own rotation is its world rotation.
            localPosition_ += space == Space::Self ? localRotation_ * delta : delta;
            MarkMoved();
            return;
        }
        // The usual move under a parent, the parent's placement and inverse at hand and the own
        // world rotation known, without a call: the step turned by the world rotation and mapped
        // back through the parent's inverse.
        const Transform& parent = *parent_;
        if (space == Space::Self && rotationValid_ && !parent.dirty_ && parent.inverseValid_) {
            lanes::AddApplied(localPosition_, parent.worldLinearInverse_, worldRotation_, delta);
            MarkMoved();
            return;
        }
        TranslateUnderParent(delta, space);
    }
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;

    GameObject& gameObject() const { return *owner_; }

    // The world placement is cached; a change here or above (or a new parent) invalidates it
    // for the whole subtree. A clean transform always has clean ancestors, so marking stops at
    // the first one already marked.
    void MarkDirty() {
        linearStale_ = true;
        MarkMoved();
        if (rotationValid_) InvalidateRotation();
    }
    // Counts the times the world placement was worked out anew: a cache of something derived
    // from it (a collider's world bounds) is still good while the count is the same.
    std::uint32_t worldVersion() const {
        Refresh();
        return worldVersion_;
    }
    // The same for the rotation and scale part alone: while it is the same, only the place moved.
    std::uint32_t linearVersion() const {
        Refresh();
        return linearVersion_;
    }

private:
    friend class GameObject;
    friend class PhysicsWorld;
    void Refresh() const {
        if (dirty_) Recompute();
    }
    void Recompute() const;
    // A change of position or scale leaves the world rotation of the object and of everything
    // below it as it was; a move keeps it, so moving an object under a parent needs no
    // quaternion product.
    void MarkMoved() {
        if (!dirty_) MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void ReportMove();
    void InvalidateRotation();
    void TranslateUnderParent(const glm::vec3& move, Space space);
    // Inverse of the world matrix's linear part, for moving children by world displacements; in
    // columns of four, so a move reads each column at once.
    const glm::mat3x4& WorldLinearInverse() const;

    // What a move reads and writes first, together; the cached world placement after it.
    Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject
    glm::vec3 localPosition_{0};
    mutable bool dirty_ = true;
    mutable bool inverseValid_ = false;
    mutable bool rotationValid_ = false;  // worldRotation_ holds even while the position is dirty
    glm::quat localRotation_{1, 0, 0, 0};
    mutable glm::quat worldRotation_{1, 0, 0, 0};  // a move under a parent turns its step by it
    // Up to here the object's first cache line, with the object's own flags before it: a move
    // of a child touches that line alone. What follows is read when the placement is worked out
    // or marked.
    bool watched_ = false;  // a static collider here: the physics world hears of each move
    // The own rotation or scale (or the parent) changed since the world placement was worked out:
    // the rotation and scale columns are to be worked out again, not only the place.
    mutable bool linearStale_ = true;
    // The object has children: a leaf, as most moving objects are, marks itself without reading
    // its object's list of children. Kept by GameObject wherever that list changes.
    bool hasChildren_ = false;
    glm::vec3 localScale_{1};
    mutable std::uint32_t worldVersion_ = 0;
    mutable std::uint32_t linearVersion_ = 0;  // counts the times the rotation and scale columns changed
    mutable std::uint32_t parentVersion_ = 0;  // the parent's world version they were worked out from
    GameObject* owner_;
    mutable glm::mat4 world_{1};
    mutable glm::mat3x4 worldLinearInverse_{1};
};

glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat q);

}  // namespace quill
