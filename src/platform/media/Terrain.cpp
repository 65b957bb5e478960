#include "platform/media/Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/MeshRenderer.h"

namespace quill {

QUILL_COMPONENT(Terrain)

namespace {

// Eases from 0 at a to 1 at b, which must differ. With a above b it runs the other way, falling as
// x grows, which the pond basins rely on.
float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Hashes a grid point and seed to a repeatable value in [0, 1]. Unsigned arithmetic lets negative
// coordinates and overflow wrap in a defined way, and 24 bits fit a float exactly.
float Lattice(int x, int z, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}

// Smooth value noise in [0, 1].
float Noise(float x, float z, int seed) {
    // Floor, not truncation, keeps the fraction in [0, 1) below zero: x = -0.5 gives cell -1 and
    // fraction 0.5.
    const int ix = int(std::floor(x)), iz = int(std::floor(z));
    const float fx = x - float(ix), fz = z - float(iz);
    // Eased weights have zero slope at lattice points, so neighbouring cells join without creases.
    const float ux = fx * fx * (3 - 2 * fx), uz = fz * fz * (3 - 2 * fz);
    const float a = Lattice(ix, iz, seed), b = Lattice(ix + 1, iz, seed), c = Lattice(ix, iz + 1, seed),
                d = Lattice(ix + 1, iz + 1, seed);
    return a + (b - a) * ux + (c - a) * uz + (a - b - c + d) * ux * uz;
}

// Clamping t measures to the nearer end when p lies past the segment; a zero-length segment counts
// as the point a.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

constexpr float kPondDepth = 1.2f;

// A stretch of a road strip: the unit box placed by `m` without its ends, which lie inside the
// next stretch, and its bottom, which lies under the ground. Half a box's triangles, the same look.
void StripPiece(MeshData& to, const glm::mat4& m, Paint paint) {
    auto at = [&](glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); };
    const float h = 0.5f;
    to.Quad(at({-h, -h, -h}), at({-h, -h, h}), at({-h, h, h}), at({-h, h, -h}), paint);  // -x
    to.Quad(at({h, -h, -h}), at({h, h, -h}), at({h, h, h}), at({h, -h, h}), paint);      // +x
    to.Quad(at({-h, h, -h}), at({-h, h, h}), at({h, h, h}), at({h, h, -h}), paint);      // +y
}

// A round patch at a road's bend: the unit-high cylinder of `radius` placed by `m`, open at the
// bottom, which lies under the ground.
void BendPatch(MeshData& to, const glm::mat4& m, Paint paint, float radius, int sides) {
    auto ring = [&](int i, float y) {
        const float a = float(i % sides) / float(sides) * 6.2831853f;
        return glm::vec3(m * glm::vec4(std::cos(a) * radius, y, -std::sin(a) * radius, 1));
    };
    const glm::vec3 top(m * glm::vec4(0, 1, 0, 1));
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a = ring(i, 0), b = ring(i + 1, 0), c = ring(i + 1, 1), d = ring(i, 1);
        to.Triangle(a, b, c, paint);
        to.Triangle(a, c, d, paint);
        to.Triangle(top, d, c, paint);
    }
}

}  // namespace

void Terrain::Declare(TypeBuilder<Terrain>& d) {
    DeclareCollider(d);
    d.Field("size", &Terrain::size)
        .Field("cellSize", &Terrain::cellSize)
        .Field("hills", &Terrain::hills)
        .Field("seed", &Terrain::seed)
        .Field("flatMargin", &Terrain::flatMargin)
        .Field("roads", &Terrain::roads)
        .Field("ponds", &Terrain::ponds)
        .Field("clearings", &Terrain::clearings)
        .Field("placeChildren", &Terrain::placeChildren)
        .Field("trees", &Terrain::trees)
        .Field("bushes", &Terrain::bushes)
        .Field("grass", &Terrain::grass)
        .Field("solid", &Terrain::solid);
}

// Signed distance from a point to the nearest edge of ground kept flat, negative inside it. A
// point 10 m from the middle of a 6 m road gives 7. Rebuild must have filled childAreas_ before
// this is used for heights.
float Terrain::FlatDistance(float x, float z) const {
    float keep = 1e9f;
    const glm::vec2 p(x, z);
    for (const TerrainRoad& r : roads) {
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i)
            keep = std::min(keep,
                            SegmentDistance(p, {r.points[i].x, r.points[i].z}, {r.points[i + 1].x, r.points[i + 1].z}) -
                                r.width * 0.5f);
        if (r.points.size() == 1) keep = std::min(keep, glm::length(p - glm::vec2(r.points[0].x, r.points[0].z)));
    }
    for (const auto* list : {&clearings, &ponds, &childAreas_})
        for (const TerrainArea& a : *list)
            keep = std::min(keep, glm::length(p - glm::vec2(a.center.x, a.center.z)) - a.radius);
    // Without anything listed the middle of the map stays flat, where a scene's objects stand.
    if (roads.empty() && clearings.empty() && ponds.empty()) {
        // Child areas are not part of the test above, so a scene with just a house still gets this
        // 30 m circle as well.
        const glm::vec3 at = transform().position();
        keep = std::min(keep, glm::length(p - glm::vec2(at.x, at.z)) - 30);
    }
    return keep;
}

// Height relative to the object's own y, for a world x and z.
float Terrain::Shape(float x, float z) const {
    // Hills: two octaves of noise over long wavelengths, so slopes stay gentle for a horse.
    const float n = Noise(x / 70.0f, z / 70.0f, seed) * 0.7f + Noise(x / 28.0f, z / 28.0f, seed + 7) * 0.3f;
    // The octave weights add up to 1, so n stays in [0, 1]; values under 0.25 become level ground
    // and those over 0.9 reach the full hill height.
    float h = hills * Smoothstep(0.25f, 0.9f, n);
    // Flat along roads, round clearings and beside ponds; the hills rise over 25 m beyond that.
    h *= Smoothstep(flatMargin, flatMargin + 25, FlatDistance(x, z));
    const glm::vec2 p(x, z);
    for (const TerrainArea& a : ponds) {
        const float d = glm::length(p - glm::vec2(a.center.x, a.center.z));
        // For a radius of 4 the basin starts 5.5 m from the centre, is 0.6 deep at 3.75 m and
        // reaches the full 1.2 at 2 m. Overlapping ponds add their depths.
        h -= kPondDepth * Smoothstep(a.radius + 1.5f, a.radius * 0.5f, d);
    }
    return h;
}

GroundSurface Terrain::SurfaceAt(float x, float z) const {
    if (!built_) const_cast<Terrain*>(this)->Rebuild();
    const glm::vec2 p(x, z);
    for (const auto* list : {&ponds, &childPonds_})
        for (const TerrainArea& a : *list)
            if (glm::length(p - glm::vec2(a.center.x, a.center.z)) < a.radius) return GroundSurface::Water;
    for (const TerrainRoad& r : roads) {
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i)
            if (SegmentDistance(p, {r.points[i].x, r.points[i].z}, {r.points[i + 1].x, r.points[i + 1].z}) <
                r.width * 0.5f)
                return GroundSurface::Road;
    }
    return GroundSurface::Grass;
}

void Terrain::Rebuild() {
    childAreas_.clear();
    childPonds_.clear();
    for (GameObject* child : gameObject().children()) {
        auto* r = child->GetComponent<MeshRenderer>();
        if (!r) continue;
        const glm::vec3 scale = child->transform().lossyScale();
        const float size = std::max(std::abs(scale.x), std::abs(scale.z));
        const float radius = r->shape == "stable"   ? 7.0f
                             : r->shape == "house"  ? 5.5f
                             : r->shape == "pond"   ? 4.0f
                             : r->shape == "trough" ? 1.5f
                                                    : 0.0f;
        if (radius > 0) childAreas_.push_back({child->transform().position(), radius * size});
        // The pond kind's water is 6 m across.
        if (r->shape == "pond") childPonds_.push_back({child->transform().position(), 3.0f * size});
    }
    const glm::vec3 at = transform().position();
    const int nx = std::max(1, int(std::ceil(size.x / std::max(cellSize, 0.5f))));
    const int nz = std::max(1, int(std::ceil(size.y / std::max(cellSize, 0.5f))));
    const float cell = std::max(cellSize, 0.5f);
    field_.Reset(at - glm::vec3(float(nx) * cell * 0.5f, 0, float(nz) * cell * 0.5f), cell, nx, nz);
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            field_.At(i, j) = Shape(field_.origin().x + float(i) * cell, field_.origin().z + float(j) * cell);
    field_.Finish();
    built_ = true;
}

const HeightField& Terrain::field() const {
    if (!built_) const_cast<Terrain*>(this)->Rebuild();
    // The object may have been moved since: the field follows it.
    const glm::vec3 at = transform().position();
    // Only the origin changes here; the sampled heights stay, so the hills travel with the object
    // until the next Rebuild.
    const glm::vec3 origin = at - glm::vec3(float(field_.cellsX()) * field_.cellSize() * 0.5f, 0,
                                            float(field_.cellsZ()) * field_.cellSize() * 0.5f);
    if (origin != field_.origin()) field_.SetOrigin(origin);
    return field_;
}

void Terrain::Awake() { Rebuild(); }

void Terrain::Start() {
    if (!placeChildren) return;
    for (GameObject* child : gameObject().children()) {
        Transform& t = child->transform();
        const glm::vec3 p = t.position();
        // The local y is taken as height above ground: 2 over ground at 3 ends at 5. The move
        // itself changes the local y, so a second pass would count the ground again.
        t.SetPosition({p.x, HeightAt(p.x, p.z) + t.localPosition().y, p.z});
    }
}

float Terrain::HeightAt(float x, float z) const { return field().HeightAt(x, z); }

// Pond floors go down to 1.2 below the object's y, which leaves up to 0.95 m of water in one pond.
float Terrain::waterLevel() const { return transform().position().y - 0.25f; }

Aabb Terrain::WorldBounds() const {
    const HeightField& f = field();
    return {f.boundsMin(), f.boundsMax()};
}

float Terrain::Raycast(glm::vec3 origin, glm::vec3 direction) const {
    return solid ? field().Raycast(origin, direction) : -1.0f;
}

std::vector<TerrainChunkMesh> Terrain::BuildChunks(int chunkCells) const {
    TerrainChunkBuilder builder(*this, chunkCells);
    while (!builder.Step(*this)) {}
    return builder.Take();
}

TerrainChunkBuilder::TerrainChunkBuilder(const Terrain& terrain, int chunkCells)
    : chunkCells_(std::max(chunkCells, 1)), random_(std::uint32_t(terrain.seed) * 2654435761u + 12345u) {
    const HeightField& f = terrain.field();
    across_ = (f.cellsX() + chunkCells_ - 1) / chunkCells_;
    down_ = (f.cellsZ() + chunkCells_ - 1) / chunkCells_;
    chunks_.resize(std::size_t(across_ * down_));
}

TerrainChunkMesh& TerrainChunkBuilder::ChunkOf(const HeightField& f, glm::vec3 p) {
    const glm::vec3 o = f.origin();
    const int i = std::clamp(int((p.x - o.x) / f.cellSize()) / chunkCells_, 0, across_ - 1);
    const int j = std::clamp(int((p.z - o.z) / f.cellSize()) / chunkCells_, 0, down_ - 1);
    return chunks_[std::size_t(j * across_ + i)];
}

void TerrainChunkBuilder::Roads(const Terrain& t) {
    // Road and path strips: a thin slab per stretch of a few metres, following the ground,
    // and a round patch at each bend.
    const HeightField& f = t.field();
    for (const TerrainRoad& r : t.roads) {
        if (r.kind == "flat") continue;  // flat ground only: the scene draws its own strips there
        const bool path = r.kind == "path";
        const Paint paint = Paint::Fixed(path ? glm::vec3(0.78f, 0.68f, 0.5f) : glm::vec3(0.56f, 0.48f, 0.37f));
        const float lift = path ? 0.03f : 0.035f;  // the strip's top above the ground
        for (std::size_t k = 0; k + 1 < r.points.size(); ++k) {
            const glm::vec2 a(r.points[k].x, r.points[k].z), b(r.points[k + 1].x, r.points[k + 1].z);
            const float len = glm::length(b - a);
            if (len < 1e-3f) continue;
            const int pieces = std::max(1, int(std::ceil(len / 4.0f)));
            const float yaw = std::atan2(b.x - a.x, b.y - a.y);
            for (int s = 0; s < pieces; ++s) {
                const glm::vec2 p = a + (b - a) * ((float(s) + 0.5f) / float(pieces));
                const float y = t.HeightAt(p.x, p.y);
                glm::mat4 m = glm::translate(glm::mat4(1), {p.x, y + lift * 0.5f - 0.03f, p.y});
                m = glm::rotate(m, yaw, {0, 1, 0});
                m = glm::scale(m, {r.width, lift + 0.06f, len / float(pieces) + 0.3f});  // overlapping, no seams
                StripPiece(ChunkOf(f, {p.x, 0, p.y}).ground, m, paint);
            }
        }
        for (const glm::vec3& q : r.points) {
            glm::mat4 m = glm::translate(glm::mat4(1), {q.x, t.HeightAt(q.x, q.z) - 0.03f, q.z});
            BendPatch(ChunkOf(f, q).ground, m * glm::scale(glm::mat4(1), {1, lift + 0.029f, 1}), paint, r.width * 0.5f,
                      10);
        }
    }
}

void TerrainChunkBuilder::Scatter(const Terrain& t, const char* kind, int count, float clear, int variants) {
    // Trees, bushes and tufts of grass over the hills, in their kinds' own colours. The kinds come
    // from the game's look; a build without them scatters nothing. One random sequence runs
    // through the three kinds in turn, so the scatter does not depend on how the steps fall.
    const MeshKindInfo* info = FindMeshKind(kind);
    if (!info) return;
    auto random = [&] {
        random_ = random_ * 1664525u + 1013904223u;
        return float(random_ >> 8) / float(1u << 24);
    };
    const HeightField& f = t.field();
    const glm::vec3 lo = f.boundsMin(), hi = f.boundsMax();
    MeshData piece;
    for (int n = 0, tries = 0; n < count && tries < count * 20; ++tries) {
        const float x = lo.x + (hi.x - lo.x) * random(), z = lo.z + (hi.z - lo.z) * random();
        const float yaw = random() * 360, size = 0.75f + 0.6f * random(), shade = 0.85f + 0.3f * random();
        const int variant = int(random() * float(variants)) % variants;
        if (t.FlatDistance(x, z) < t.flatMargin + clear) continue;
        ++n;
        BuildMeshKind(kind, {}, variant, piece);
        const glm::vec3 tint = info->defaultColor * shade;
        for (MeshVertex& v : piece.vertices)
            v.color = glm::vec4(glm::vec3(v.color) * glm::mix(glm::vec3(1), tint, v.color.a), 0);
        glm::mat4 m = glm::translate(glm::mat4(1), {x, t.HeightAt(x, z) - 0.05f, z});
        m = glm::rotate(m, glm::radians(yaw), {0, 1, 0});
        TerrainChunkMesh& c = ChunkOf(f, {x, 0, z});
        (std::string(kind) == "grass" ? c.grass : c.scatter).Append(piece, glm::scale(m, glm::vec3(size)));
    }
}

void TerrainChunkBuilder::Ponds(const Terrain& t) {
    const HeightField& f = t.field();
    for (const TerrainArea& p : t.ponds) {
        const float y = t.waterLevel();
        glm::mat4 m = glm::translate(glm::mat4(1), {p.center.x, y - 0.3f, p.center.z});
        ChunkOf(f, p.center)
            .ground.Frustum(m * glm::scale(glm::mat4(1), {1, 0.3f, 1}), Paint::Fixed({0.28f, 0.52f, 0.72f}),
                            p.radius + 0.6f, p.radius + 0.6f, 20);
    }
    // The ground goes in after the strips and water on it, so a software renderer's depth test
    // skips the ground hidden under them.
    for (TerrainChunkMesh& c : chunks_) c.far = c.ground;
}

void TerrainChunkBuilder::Cells(const Terrain& t, int step, MeshData TerrainChunkMesh::*into) {
    const HeightField& f = t.field();
    const int chunkCells = chunkCells_, seed = t.seed;
    // A ground resized since the build began has other chunks than were made for it: its cells
    // would land outside them, so they are left out (the caller starts again on a change).
    if ((f.cellsX() + chunkCells - 1) / chunkCells != across_ || (f.cellsZ() + chunkCells - 1) / chunkCells != down_)
        return;
    const glm::vec3 o = f.origin();
    const float cell = f.cellSize();
    auto point = [&](int i, int j) {
        return glm::vec3(o.x + float(i) * cell, o.y + f.At(i, j), o.z + float(j) * cell);
    };
    const Paint sand = Paint::Fixed({0.74f, 0.67f, 0.5f});
    // A cell ends at the next step, at the chunk's edge or at the ground's, whichever is first.
    auto next = [&](int k, int cellCount) {
        return std::min({k + step, (k / chunkCells + 1) * chunkCells, cellCount});
    };
    for (int j = 0; j < f.cellsZ(); j = next(j, f.cellsZ()))
        for (int i = 0; i < f.cellsX(); i = next(i, f.cellsX())) {
            MeshData& m = chunks_[std::size_t((j / chunkCells) * across_ + i / chunkCells)].*into;
            const int i1 = next(i, f.cellsX()), j1 = next(j, f.cellsZ());
            const glm::vec3 a = point(i, j), b = point(i1, j), c = point(i1, j1), d = point(i, j1);
            // Grass in patches of lighter and darker green; sand where the ground dips into water.
            const float shade = 0.86f + 0.22f * Noise(a.x / 9.0f, a.z / 9.0f, seed + 3) + 0.05f * Lattice(i, j, seed);
            const float low = std::min({a.y, b.y, c.y, d.y}) - o.y;
            const Paint grass = low < -0.35f ? sand : Paint::Tinted(glm::vec3(shade, shade * 1.02f, shade * 0.95f));
            // Up is +y: wind each triangle counter-clockwise seen from above.
            m.Triangle(a, c, b, grass);
            m.Triangle(a, d, c, grass);
            if (step == 1) continue;
            // The skirt along the chunk's edges.
            const glm::vec3 down(0, 1, 0);
            auto skirt = [&](glm::vec3 p, glm::vec3 q) {
                m.Triangle(p, q, q - down, grass);
                m.Triangle(p, q - down, p - down, grass);
            };
            if (i % chunkCells == 0) skirt(d, a);
            if (i1 % chunkCells == 0 || i1 == f.cellsX()) skirt(b, c);
            if (j % chunkCells == 0) skirt(a, b);
            if (j1 % chunkCells == 0 || j1 == f.cellsZ()) skirt(c, d);
        }
}

bool TerrainChunkBuilder::Step(const Terrain& t) {
    switch (step_) {
        case 0: Roads(t); break;
        case 1: Scatter(t, "tree", t.trees, 3, VariantCount("tree")); break;
        case 2: Scatter(t, "bush", t.bushes, 1.5f, 1); break;
        case 3: Scatter(t, "grass", t.grass, 0.5f, 1); break;
        case 4: Ponds(t); break;
        case 5: Cells(t, 1, &TerrainChunkMesh::ground); break;
        case 6: Cells(t, 2, &TerrainChunkMesh::far); break;
        default: break;
    }
    if (step_ < kSteps) ++step_;
    return done();
}

}  // namespace quill
