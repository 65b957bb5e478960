/*
 * Computes world bounds and ray hits for box and sphere colliders. Both Raycast methods return the
 * hit as a multiple of the direction's length, or -1 for a miss, so their results can be compared
 * for the same ray.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {

QUILL_COMPONENT(BoxCollider)
QUILL_COMPONENT(SphereCollider)
QUILL_COMPONENT(Rigidbody)

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Aabb BoxCollider::WorldBounds() const {
    const glm::mat4 m = transform().localToWorld();
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1));
    // Half extents of the rotated, scaled box along the world axes.
    glm::vec3 half(0);
    for (int axis = 0; axis < 3; ++axis) {
        // An axis of size 2 turned 45 degrees between x and z adds about 0.707 to both; the
        // absolute values keep opposite signs from cancelling.
        const glm::vec3 edge = glm::vec3(m[axis]) * (size[axis] * 0.5f);
        half += glm::abs(edge);
    }
    return {c - half, c + half};
}

float BoxCollider::Raycast(glm::vec3 origin, glm::vec3 direction) const {
    // Slab test in the box's own space, where it is axis aligned.
    const glm::mat4 toLocal = transform().worldToLocal();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1)) - center;
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0));
    const glm::vec3 half = size * 0.5f;
    // Starting at 0 rules out hits behind the origin and makes a ray that starts inside the box
    // return 0.
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of faces: dividing would blow up, and the ray misses only
        // if it starts outside them.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -half[i] || o[i] > half[i]) return -1;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1;
    }
    // The local parameter equals the world one: the direction was mapped linearly.
    return tMin;
}

glm::vec3 SphereCollider::WorldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    // The shape stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1, 2, 3) gives 1.5.
    const glm::vec3 s = glm::abs(transform().lossyScale());
    return radius * std::max({s.x, s.y, s.z});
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
    const float disc = b * b - c;
    if (disc < 0) return -1;
    const float s = std::sqrt(disc);
    float t = -b - s;
    // From inside the sphere the near root lies behind the origin, so the exit point counts.
    if (t < 0) t = -b + s;
    if (t < 0) return -1;
    // Undoes the normalisation: a hit 6 units away along a direction of length 2 returns 3.
    return t / glm::length(direction);
}

}  // namespace quill
