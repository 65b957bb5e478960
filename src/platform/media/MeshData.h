#pragma once
// Triangle meshes made by code: flat-shaded low-poly pieces (boxes, ellipsoids, tapered
// cylinders, cones, prisms, tori) placed by a matrix and painted per vertex. A vertex's colour
// alpha says how much the renderer's material colour tints it: 1 for the parts a scene colours
// (a horse's coat, a house's walls), 0 for fixed paint (hooves, roof tiles, window glass).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace quill {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 color{1};
    glm::vec2 uv{0};
};

// Paint for a part: a colour, and whether the material colour tints it.
struct Paint {
    glm::vec3 rgb{1};
    float tint = 0;
    static Paint Tinted(glm::vec3 rgb = glm::vec3(1)) { return {rgb, 1}; }
    static Paint Fixed(glm::vec3 rgb) { return {rgb, 0}; }
};

class MeshData {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void Append(const MeshData& other, const glm::mat4& m = glm::mat4(1));

    // One flat triangle; its normal follows the winding (counter-clockwise seen from outside).
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Paint paint);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Paint paint);

    // The unit shapes below are centred at the origin before `m` places them.
    // A cube of side 1.
    void Box(const glm::mat4& m, Paint paint);
    // A sphere of diameter 1 with `slices` around y and `stacks` from pole to pole.
    void Ellipsoid(const glm::mat4& m, Paint paint, int slices = 8, int stacks = 5);
    // A closed tube along y from y = 0 to y = 1, radius r0 at the bottom and r1 at the top
    // (0 makes a cone point there).
    void Frustum(const glm::mat4& m, Paint paint, float r0, float r1, int sides = 8);
    // A ring in the xy plane facing z: `major` to the tube's centre, `minor` its radius.
    void Torus(const glm::mat4& m, Paint paint, float major, float minor, int segments = 16, int sides = 6);
    // A closed extrusion of the convex outline `outline` (points in the xy plane, counter-
    // clockwise) along z from -depth/2 to +depth/2.
    void Prism(const glm::mat4& m, Paint paint, const std::vector<glm::vec2>& outline, float depth);

    // World bounds of the vertices (zero when there are none).
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

// A matrix helper for building: translate, then rotate by Euler degrees (y, x, z order), then scale.
glm::mat4 Place(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0), glm::vec3 scale = glm::vec3(1));
// A frame that carries the unit y axis onto the segment from p to q: a Frustum placed by it runs
// from p to q.
glm::mat4 Segment(glm::vec3 p, glm::vec3 q);
// A repeatable number in [0, 1) for the i-th piece of a scatter (grass blades, drops, stones).
float Hash(int i);

}  // namespace quill
