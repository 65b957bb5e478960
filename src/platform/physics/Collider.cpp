/*
 * Turns colliders' local settings and transforms into world-space shapes, and tests those shapes
 * against rays, points and each other. A setter that changes a value goes through ShapeChanged,
 * which makes the physics world's kept bounds out of date, and the world's next refresh calls the
 * methods here to work them out again. The ray casts return a parameter in units of the direction
 * vector, or -1 for a miss, so hits on different colliders compare directly and the world
 * multiplies by the direction's length at the end.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace quill {

QUILL_COMPONENT(BoxCollider)
QUILL_COMPONENT(SphereCollider)
QUILL_COMPONENT(Rigidbody)

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::ShapeChanged() {
    // Counted even when there is no engine to tell: RefreshBounds compares this number with the
    // one its bounds were made from.
    ++shapeVersion_;
    if (Engine* engine = Engine::TryGet()) engine->physics().OnColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

Aabb BoxCollider::WorldBounds() const {
    const glm::mat4 m = transform().localToWorld();
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1));
    // Half extents of the rotated, scaled box along the world axes.
    glm::vec3 half(0);
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 edge = glm::vec3(m[axis]) * (size_[axis] * 0.5f);
        // Absolute values add up the reach of all three edges whatever their signs. A box of size
        // 2 turned 45 degrees about y gets 0.707 + 0.707 = 1.414 along x and z, and 1 along y.
        half += glm::abs(edge);
    }
    return {c - half, c + half};
}

OrientedBox BoxCollider::WorldBox() const {
    const glm::mat4 m = transform().localToWorld();
    OrientedBox box;
    box.center = glm::vec3(m * glm::vec4(center(), 1));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float length = glm::length(column);
        // An axis scaled to nothing keeps its default unit direction, with a half extent of about
        // 0, instead of dividing by zero.
        if (length > 1e-9f) box.axis[i] = column / length;
        box.half[i] = size_[i] * 0.5f * length;
    }
    return box;
}

bool OrientedBox::Overlaps(const OrientedBox& b) const {
    // Separating axes: the three face normals of each box and their nine cross products.
    const OrientedBox& a = *this;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // The small margin keeps near-parallel edges from producing a false separating axis.
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const glm::vec3 d = b.center - a.center;
    // The offset in this box's own axes, so the first three tests read its components directly.
    const glm::vec3 t(glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2]));
    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        // Strictly greater, so boxes that just touch count as overlapping.
        if (std::abs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            // The axis a[i] x b[j] is not normalised; both sides carry the same factor, so the
            // comparison holds.
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

glm::vec3 OrientedBox::ClosestPoint(glm::vec3 p) const {
    const glm::vec3 d = p - center;
    glm::vec3 q = center;
    // A point inside the box comes back as itself, which gives a sphere centred there distance 0.
    for (int i = 0; i < 3; ++i) q += std::clamp(glm::dot(d, axis[i]), -half[i], half[i]) * axis[i];
    return q;
}

float BoxCollider::Raycast(glm::vec3 origin, glm::vec3 direction) const {
    // Slab test in the box's own space, where it is axis aligned.
    const glm::mat4 toLocal = transform().worldToLocal();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1)) - center();
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0));
    const glm::vec3 half = size_ * 0.5f;
    // Starting at 0 makes a ray from inside return 0 and a box wholly behind the origin a miss.
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -half[i] || o[i] > half[i]) return -1;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box only while inside all three slabs: the latest entry and
        // earliest exit count. With half 0.5, origin -3 and direction 2 on one axis, t runs from
        // 1.25 to 1.75.
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1;
    }
    // The local parameter equals the world one: the direction was mapped linearly.
    return tMin;
}

glm::vec3 SphereCollider::WorldCenter() const { return transform().TransformPoint(center()); }

float SphereCollider::WorldRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    // The largest scale keeps the shape a sphere: radius 0.5 under scale (1, -2, 1) gives 1.
    return radius_ * std::max({s.x, s.y, s.z});
}

Aabb SphereCollider::WorldBounds() const {
    const glm::vec3 c = WorldCenter();
    const float r = WorldRadius();
    return {c - glm::vec3(r), c + glm::vec3(r)};
}

float SphereCollider::Raycast(glm::vec3 origin, glm::vec3 direction) const {
    const glm::vec3 d = glm::normalize(direction);
    const glm::vec3 oc = origin - WorldCenter();
    const float r = WorldRadius();
    const float b = glm::dot(oc, d);
    const float c = glm::dot(oc, oc) - r * r;
    // With a unit direction the roots are -b ± sqrt(disc). From 5 away towards radius 1: b = -5, c
    // = 24, disc = 1, so the near hit is at 4.
    const float disc = b * b - c;
    if (disc < 0) return -1;
    const float s = std::sqrt(disc);
    float t = -b - s;
    // A start inside the sphere hits its far side, where the box returns 0.
    if (t < 0) t = -b + s;
    if (t < 0) return -1;
    return t / glm::length(direction);
}

}  // namespace quill
