#pragma once
// The rolling ground of a level: a height field of gentle hills that stays flat along the
// roads and paths it lists, round its clearings, and dips into its ponds. It is a collider,
// so a ray cast against its layer (8, the ground) meets the hills; its direct children are set
// down on the ground when it starts (a tree at local y 0 stands on the slope under it), and
// the houses, stables, ponds and troughs among them get flat ground of their own. The
// object's position places it; its rotation and scale are not used.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/media/MeshData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightField.h"

namespace quill {

struct TerrainRoad {
    std::vector<glm::vec3> points;  // world positions along the road; y is not used
    float width = 6;
    std::string kind = "road";  // "road", "path" (lighter, narrower look) or "flat" (not drawn)
    static void DeclareRecord(RecordBuilder<TerrainRoad>& r) {
        r.Name("TerrainRoad")
            .Field("points", &TerrainRoad::points)
            .Field("width", &TerrainRoad::width)
            .Field("kind", &TerrainRoad::kind);
    }
};

struct TerrainArea {
    glm::vec3 center{0};
    float radius = 5;
    static void DeclareRecord(RecordBuilder<TerrainArea>& r) {
        r.Name("TerrainArea").Field("center", &TerrainArea::center).Field("radius", &TerrainArea::radius);
    }
};

// What a hoof meets at a point of the terrain.
enum class GroundSurface { Grass, Road, Water };

// One square of the ground for drawing: the ground itself with its roads and water, the trees
// and bushes on it, and the grass (drawn only near the camera). `far` is the same ground with a
// quarter of the triangles (cells two by two) for far away, with a short skirt hanging from its
// edges so no gap opens where it meets a detailed neighbour.
struct TerrainChunkMesh {
    MeshData ground, scatter, grass, far;
};

class Terrain : public Collider {
public:
    glm::vec2 size{400, 400};  // metres along x and z, centred on the object
    float cellSize = 4;
    float hills = 6;  // the tallest hills, metres
    int seed = 1;
    float flatMargin = 6;  // flat ground kept beside roads, clearings and ponds
    std::vector<TerrainRoad> roads;
    std::vector<TerrainArea> ponds;
    std::vector<TerrainArea> clearings;
    bool placeChildren = true;
    // False for ground that is only seen: ray casts pass through it.
    bool solid = true;
    // Scattered over the hills, never on the flat ground of roads, clearings and ponds.
    int trees = 0;
    int bushes = 0;
    int grass = 0;

    void Awake() override;
    void Start() override;
    Aabb WorldBounds() const override;
    float Raycast(glm::vec3 origin, glm::vec3 direction) const override;

    // The ground's world height at (x, z); the height field is built on first use.
    float HeightAt(float x, float z) const;
    float waterLevel() const;
    const HeightField& field() const;
    // The ground mesh in world space, cut into square chunks of `chunkCells` cells for culling:
    // grass (tinted), road and path strips on it, pond beds and water, and what is scattered.
    std::vector<TerrainChunkMesh> BuildChunks(int chunkCells) const;
    // Rebuilds the heights after the fields were changed.
    void Rebuild();

    static void Declare(TypeBuilder<Terrain>& d);

    // How far (x, z) is from the nearest road edge, clearing or pond; negative inside one.
    float FlatDistance(float x, float z) const;
    // Water inside a pond (listed, or a pond standing on the terrain), road on any listed
    // strip (a "flat" one lies under a level's own road), grass elsewhere.
    GroundSurface SurfaceAt(float x, float z) const;

private:
    float Shape(float x, float z) const;
    // Buildings, water and troughs standing on the terrain keep flat ground round them.
    std::vector<TerrainArea> childAreas_;
    std::vector<TerrainArea> childPonds_;
    mutable HeightField field_;
    mutable bool built_ = false;
};

// Builds a terrain's chunk meshes (what BuildChunks returns) a step at a time, so a window can
// spread the work over frames. It holds no reference to the terrain: every step is handed the
// same terrain, unchanged since the build began.
class TerrainChunkBuilder {
public:
    TerrainChunkBuilder(const Terrain& terrain, int chunkCells);
    // Does the next step (the roads, each kind of scatter, the ponds, the near and the far
    // ground); true once the last is done.
    bool Step(const Terrain& terrain);
    bool done() const { return step_ >= kSteps; }
    // The chunks, complete once done.
    std::vector<TerrainChunkMesh> Take() { return std::move(chunks_); }

private:
    static constexpr int kSteps = 7;
    TerrainChunkMesh& ChunkOf(const HeightField& field, glm::vec3 p);
    void Roads(const Terrain& terrain);
    void Scatter(const Terrain& terrain, const char* kind, int count, float clear, int variants);
    void Ponds(const Terrain& terrain);
    void Cells(const Terrain& terrain, int step, MeshData TerrainChunkMesh::*into);

    int chunkCells_ = 1, across_ = 1, down_ = 1, step_ = 0;
    std::uint32_t random_ = 0;
    std::vector<TerrainChunkMesh> chunks_;
};

}  // namespace quill
