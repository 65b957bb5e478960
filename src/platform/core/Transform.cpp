#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LaneMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {

glm::quat QuatFromEuler(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat q) {
    // Inverse of y * x * z: read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 359.9995f) deg[i] = 0;
        if (std::abs(deg[i]) < 5e-4f) deg[i] = 0;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

void Transform::MarkSubtreeDirty() {
    dirty_ = true;
    if (watched_) ReportMove();
    if (!hasChildren_) return;
    for (GameObject* child : owner_->children()) child->transform().MarkMoved();
}

void Transform::ReportMove() {
    // Marking stops at a transform already dirty: the physics world reads this one's placement
    // when it hears of the move, which leaves it clean again for the next.
    if (Engine* engine = Engine::TryGet()) engine->physics().OnMoved(*owner_);
}

void Transform::InvalidateRotation() {
    // A valid rotation has valid ones above it, so this stops at the first one already invalid.
    rotationValid_ = false;
    if (!hasChildren_) return;
    for (GameObject* child : owner_->children())
        if (child->transform().rotationValid_) child->transform().InvalidateRotation();
}

void Transform::Recompute() const {
    const Transform* parent = parent_;
    if (parent) parent->Refresh();
    if (!linearStale_ && (!parent || parent->worldVersion_ == parentVersion_)) {
        // Only the own position changed since the last time: the rotation and scale columns, the
        // world rotation and the inverse stand, and the place is the last column of the same
        // product, worked out alone.
        if (parent) {
            const glm::mat4& p = parent->world_;
            world_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3] * 1.0f;
        } else {
            world_[3] = glm::vec4(localPosition_, 1);
        }
        dirty_ = false;
        ++worldVersion_;
        return;
    }
    // Translation * rotation * scale written out: the same values as multiplying the three
    // matrices, without the two full products.
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1);
    if (parent) {
        world_ = parent->world_ * m;
        worldRotation_ = glm::normalize(parent->worldRotation_ * localRotation_);
        parentVersion_ = parent->worldVersion_;
    } else {
        world_ = m;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseValid_ = false;
    rotationValid_ = true;
    linearStale_ = false;
    ++linearVersion_;
    ++worldVersion_;
}

const glm::mat3x4& Transform::WorldLinearInverse() const {
    Refresh();
    if (!inverseValid_) {
        worldLinearInverse_ = glm::mat3x4(glm::inverse(glm::mat3(world_)));
        inverseValid_ = true;
    }
    return worldLinearInverse_;
}

glm::mat4 Transform::localToWorld() const {
    Refresh();
    return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    Refresh();
    return glm::vec3(world_[3]);
}

void Transform::SetPosition(glm::vec3 world) {
    // The parent through the transform's own link, in the line the move writes anyway.
    const Transform* p = parent_;
    SetLocalPosition(p ? glm::vec3(p->worldToLocal() * glm::vec4(world, 1)) : world);
}

glm::quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat world) {
    const Transform* p = parent_;
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent_;
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::TranslateUnderParent(const glm::vec3& move, Space space) {
    // By reference: a vector of three floats in two registers costs a stall to take apart.
    const Transform& parent = *parent_;
    parent.Refresh();
    // The own world rotation from the parent's, kept for the next move; the matrix is left
    // alone, since the move is about to invalidate it anyway.
    if (space == Space::Self && !rotationValid_) {
        worldRotation_ = glm::normalize(parent.worldRotation_ * localRotation_);
        rotationValid_ = true;
    }
    // A displacement feels only the parent's linear part, so it maps back through a 3x3 inverse
    // instead of taking the position to world space and back with a full 4x4 inverse.
    if (!parent.inverseValid_) parent.WorldLinearInverse();
    if (space == Space::Self)
        lanes::AddApplied(localPosition_, parent.worldLinearInverse_, worldRotation_, move);
    else
        lanes::AddApplied(localPosition_, parent.worldLinearInverse_, move);
    MarkMoved();
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat q = QuatFromEuler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    glm::vec3 up = worldUp;
    if (glm::length(glm::cross(glm::normalize(dir), glm::normalize(up))) < 1e-6f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}
glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return rotation() * local; }

}  // namespace quill
