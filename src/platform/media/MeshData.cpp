/*
 * Builds flat-shaded triangle meshes from simple solids and joins finished meshes together. Each
 * solid works out its corner points in its own space, carries them through the caller's matrix,
 * and hands them to Triangle or Quad. Triangle gives every face three vertices of its own, so
 * edges stay hard and neighbouring faces share no indices. A matrix that mirrors (negative
 * determinant) would turn faces inside out, so the solids and Append then reverse the winding.
 */
#include "platform/media/MeshData.h"

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace quill {
namespace {

constexpr float kPi = 3.14159265f;

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); }

}  // namespace

// The factors act on a point from right to left: scale first, then turns about z, x and y, and the
// move last, so the scale stretches the shape along its own axes.
glm::mat4 Place(glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1), position);
    m = glm::rotate(m, glm::radians(euler.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(euler.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(euler.z), {0, 0, 1});
    return glm::scale(m, scale);
}

// The cross product of the y axis and the direction gives the turning axis. Its length is the sine
// of the angle and dir.y is the cosine, which atan2 joins into the angle.
glm::mat4 Segment(glm::vec3 p, glm::vec3 q) {
    const glm::vec3 d = q - p;
    const float len = glm::length(d);
    glm::mat4 m = glm::translate(glm::mat4(1), p);
    // Coinciding ends have no direction and would divide by zero below; a y scale of 0 flattens
    // the shape instead.
    if (len < 1e-6f) return glm::scale(m, glm::vec3(1, 0, 1));
    const glm::vec3 dir = d / len;
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
    const float s = glm::length(axis), c = dir.y;
    // Along the y axis the cross product vanishes and gives no axis to turn about. Straight up
    // needs no turn; straight down, with c = -1, takes a half turn about x.
    if (s > 1e-6f)
        m = glm::rotate(m, std::atan2(s, c), axis / s);
    else if (c < 0)
        m = glm::rotate(m, kPi, glm::vec3(1, 0, 0));
    return glm::scale(m, glm::vec3(1, len, 1));
}

float Hash(int i) {
    const float x = std::sin(float(i) * 12.9898f + 78.233f) * 43758.5453f;
    // Subtracting the floor keeps negative values in range too: -2.25 - (-3) gives 0.75.
    return x - std::floor(x);
}

// `other` must be a different mesh, since the loop grows `vertices` while reading the other's, and
// `m` must be invertible for the normals.
void MeshData::Append(const MeshData& other, const glm::mat4& m) {
    const auto base = std::uint32_t(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling,
    // where `m` itself would tilt them.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    for (const MeshVertex& v : other.vertices) {
        MeshVertex w = v;
        w.position = Apply(m, v.position);
        w.normal = glm::normalize(nm * v.normal);
        vertices.push_back(w);
    }
    // The indices count from the other mesh's first vertex, so `base` shifts them past those
    // already here. Mirroring turns (0, 1, 2) into (0, 2, 1).
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (flip ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (flip ? 1 : 2)]);
    }
}

void MeshData::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Paint paint) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // This is twice the triangle's area. The negated test below also rejects NaN, which a plain
    // "less than" would let through.
    const float area = glm::length(n);
    // Squashed parts (a zero scale, a cone's tip) leave no slivers behind.
    if (!(area > 1e-9f)) return;
    const glm::vec3 normal = n / area;
    const glm::vec4 color(paint.rgb, paint.tint);
    const auto base = std::uint32_t(vertices.size());
    // Texture coordinates come from the placed x and z, as if projected from above; Quad
    // overwrites them with its own.
    vertices.push_back({a, normal, color, {a.x, a.z}});
    vertices.push_back({b, normal, color, {b.x, b.z}});
    vertices.push_back({c, normal, color, {c.x, c.z}});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Paint paint) {
    // A quad maps the whole texture: a at (0, 1), b at (1, 1), c at (1, 0), d at (0, 0).
    std::size_t first = vertices.size();
    Triangle(a, b, c, paint);
    // Triangle may have dropped a flat half, so the corners are written only if three vertices
    // really arrived. `first` is taken again for the second half for the same reason.
    if (vertices.size() - first == 3) {
        vertices[first].uv = {0, 1}, vertices[first + 1].uv = {1, 1}, vertices[first + 2].uv = {1, 0};
    }
    first = vertices.size();
    Triangle(a, c, d, paint);
    if (vertices.size() - first == 3) {
        vertices[first].uv = {0, 1}, vertices[first + 1].uv = {1, 0}, vertices[first + 2].uv = {0, 0};
    }
}

void MeshData::Box(const glm::mat4& m, Paint paint) {
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    // Corners are listed counter-clockwise from outside. Swapping b and d reverses that while
    // keeping a first, which also swaps their texture corners on a mirrored box.
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        a = Apply(m, a), b = Apply(m, b), c = Apply(m, c), d = Apply(m, d);
        if (flip)
            Quad(a, d, c, b, paint);
        else
            Quad(a, b, c, d, paint);
    };
    const float h = 0.5f;
    face({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
    face({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    face({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    face({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    face({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    face({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
}

void MeshData::Ellipsoid(const glm::mat4& m, Paint paint, int slices, int stacks) {
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    auto point = [&](int i, int j) {
        // The remainder brings the last column back to the first angle exactly, so the seam closes
        // without a rounding gap.
        const float lon = float(i % slices) / float(slices) * 2 * kPi;
        const float lat = (float(j) / float(stacks) - 0.5f) * kPi;
        // The poles are set outright because the float cosine there is not quite 0 and would
        // spread each pole into tiny slivers.
        if (j == 0) return Apply(m, {0, -0.5f, 0});
        if (j == stacks) return Apply(m, {0, 0.5f, 0});
        return Apply(m, glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat), -std::cos(lat) * std::sin(lon)) * 0.5f);
    };
    auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        flip ? Triangle(a, c, b, paint) : Triangle(a, b, c, paint);
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            // In the bottom row a and b are both the pole, in the top row c and d, so each of
            // those patches needs one triangle. The defaults of 8 slices and 5 stacks give 8 * (2
            // * 5 - 2) = 64.
            if (j > 0) tri(a, b, c);
            if (j < stacks - 1) tri(a, c, d);
        }
}

void MeshData::Frustum(const glm::mat4& m, Paint paint, float r0, float r1, int sides) {
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        flip ? Triangle(a, c, b, paint) : Triangle(a, b, c, paint);
    };
    auto ring = [&](int i, float r, float y) {
        const float a = float(i % sides) / float(sides) * 2 * kPi;
        // The minus on z makes growing angles run counter-clockwise seen from above, which the
        // winding of the sides and caps relies on.
        return Apply(m, {std::cos(a) * r, y, -std::sin(a) * r});
    };
    const glm::vec3 bottom = Apply(m, {0, 0, 0}), top = Apply(m, {0, 1, 0});
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a = ring(i, r0, 0), b = ring(i + 1, r0, 0), c = ring(i + 1, r1, 1), d = ring(i, r1, 1);
        if (r0 > 0) tri(a, b, c);  // with r1 == 0, c is the cone's tip
        if (r1 > 0) tri(a, c, d);  // with r0 == 0, a is the tip
        // Each end with a radius is closed by a fan around its centre; the two fans wind
        // oppositely so both face outward.
        if (r0 > 0) tri(bottom, b, a);
        if (r1 > 0) tri(top, d, c);
    }
}

void MeshData::Torus(const glm::mat4& m, Paint paint, float major, float minor, int segments, int sides) {
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    auto point = [&](int i, int j) {
        const float a = float(i % segments) / float(segments) * 2 * kPi;
        const float b = float(j % sides) / float(sides) * 2 * kPi;
        // Distance from the ring's axis: with major 0.5 and minor 0.07 it runs from 0.43 on the
        // inside to 0.57 on the outside.
        const float r = major + minor * std::cos(b);
        return Apply(m, {std::cos(a) * r, std::sin(a) * r, minor * std::sin(b)});
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            flip ? Quad(a, d, c, b, paint) : Quad(a, b, c, d, paint);
        }
}

void MeshData::Prism(const glm::mat4& m, Paint paint, const std::vector<glm::vec2>& outline, float depth) {
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    auto tri = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        flip ? Triangle(a, c, b, paint) : Triangle(a, b, c, paint);
    };
    const std::size_t n = outline.size();
    if (n < 3) return;
    const float h = depth * 0.5f;
    auto at = [&](std::size_t i, float z) { return Apply(m, {outline[i % n].x, outline[i % n].y, z}); };
    // Both caps are fans from point 0, which stay inside the outline only if it is convex. The
    // back cap swaps its last two points to face -z. Five points give 3 triangles a cap and 10 for
    // the walls.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        tri(at(0, h), at(i, h), at(i + 1, h));
        tri(at(0, -h), at(i + 1, -h), at(i, -h));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 a = at(i, -h), b = at(i + 1, -h), c = at(i + 1, h), d = at(i, h);
        tri(a, b, c);
        tri(a, c, d);
    }
}

glm::vec3 MeshData::boundsMin() const {
    if (vertices.empty()) return glm::vec3(0);
    glm::vec3 lo(std::numeric_limits<float>::max());
    for (auto& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

glm::vec3 MeshData::boundsMax() const {
    if (vertices.empty()) return glm::vec3(0);
    // lowest() is the most negative float; min() is the smallest positive one and would be wrong
    // for a mesh lying wholly below zero.
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (auto& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

}  // namespace quill
