#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// Axes follow the usual game-engine convention: y up, z forward, x right; Euler angles are
// degrees, applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quill {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        MarkDirty();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        MarkDirty();
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        MarkDirty();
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

    void Translate(glm::vec3 delta, Space space = Space::Self);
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
    void MarkDirty();

private:
    void Refresh() const;
    // Inverse of the world matrix's linear part, for moving children by world displacements.
    const glm::mat3& WorldLinearInverse() const;
    mutable glm::mat4 world_{1};
    mutable glm::mat3 worldLinearInverse_{1};
    mutable bool inverseValid_ = false;
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    GameObject* owner_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
};

glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat q);

}  // namespace quill
