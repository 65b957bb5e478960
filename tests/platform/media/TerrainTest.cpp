// The ground: a height field that ray casts meet at the hills' height, flat along the roads
// a scene lists, hollowed where its ponds are, with its children set down on it.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/SceneLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Terrain.h"
#include "platform/physics/HeightField.h"

namespace quill::test {
namespace {

TEST(HeightField, RaysMeetTheTrianglesOfTheGrid) {
    HeightField f;
    f.Reset({-2, 1, -2}, 2, 2, 2);  // 4 x 4 m, corner at (-2, -2), base height 1
    f.At(1, 1) = 2;                 // a peak in the middle
    f.Finish();
    EXPECT_FLOAT_EQ(f.HeightAt(0, 0), 3);
    EXPECT_FLOAT_EQ(f.HeightAt(-2, -2), 1);
    EXPECT_FLOAT_EQ(f.HeightAt(-1, -1), 2);  // half-way up the slope, on the diagonal
    EXPECT_FLOAT_EQ(f.HeightAt(-50, 0), f.HeightAt(-2, 0)) << "outside, the edge's height";

    struct Case {
        glm::vec3 origin, direction;
        float t;  // -1 for a miss
    };
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, 7},        // straight down onto the peak
        {{-1, 10, -1}, {0, -2, 0}, 4},      // t counts in lengths of the direction
        {{0, 10, 0}, {0, 1, 0}, -1},        // straight up
        {{-10, 2.5f, 0}, {1, 0, 0}, 9.5f},  // level, into the slope at x = -0.5
        {{30, 10, 30}, {0, -1, 0}, -1},     // beside the field
        {{0, 2.5f, 0}, {0, -1, 0}, 0},      // already under the ground
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "ray from (" << k.origin.x << ", " << k.origin.y << ", " << k.origin.z
                                        << ")");
        const float t = f.Raycast(k.origin, k.direction);
        if (k.t < 0)
            EXPECT_LT(t, 0);
        else
            EXPECT_NEAR(t, k.t, 1e-3f);
    }
}

class TerrainTest : public EngineTest {};

TEST_F(TerrainTest, RaysOnTheGroundLayerFindTheHillsAndRoadsStayFlat) {
    GameObject& ground = engine.CreateObject("World");
    ground.SetLayer(8);
    GameObject& tree = engine.CreateObject("Tree", &ground);
    tree.transform().SetLocalPosition({150, 0.5f, 150});
    Terrain& t = ground.AddComponent<Terrain>();
    t.hills = 8;
    t.roads.push_back({{{-200, 0, 0}, {200, 0, 0}}, 6, "road"});
    t.ponds.push_back({{0, 0, 60}, 6});
    t.Rebuild();
    Frames(1);

    // The road runs along x at z = 0: flat there, hills away from it.
    float highest = 0;
    for (float x = -150; x <= 150; x += 10) {
        EXPECT_NEAR(t.HeightAt(x, 0), 0, 1e-4f) << x;
        EXPECT_NEAR(t.HeightAt(x, 8), 0, 1e-4f) << "within the flat margin, x " << x;
        highest = std::max(highest, t.HeightAt(x, 120));
    }
    EXPECT_GT(highest, 1.0f) << "hills away from the road";
    EXPECT_LE(highest, 8.0f + 1e-3f);
    EXPECT_LT(t.HeightAt(0, 60), -1.0f) << "the pond is a hollow";
    EXPECT_LT(t.HeightAt(0, 60), t.waterLevel());

    // The horse's downward ray on layer 8 lands on the ground under it, wherever that is.
    for (glm::vec3 at : {glm::vec3(20, 30, 0), glm::vec3(-70, 30, 110), glm::vec3(0, 30, 60)}) {
        RaycastHit hit;
        ASSERT_TRUE(engine.physics().Raycast({at, {0, -1, 0}}, hit, 1u << 8));
        EXPECT_EQ(hit.collider, &t);
        EXPECT_NEAR(hit.point.y, t.HeightAt(at.x, at.z), 1e-3f);
    }
    RaycastHit miss;
    EXPECT_FALSE(engine.physics().Raycast({{0, 30, 0}, {0, -1, 0}}, miss, 1u << 3));

    // A child stands on the slope at its local height above the ground.
    EXPECT_NEAR(tree.transform().position().y, t.HeightAt(150, 150) + 0.5f, 1e-3f);
}

TEST_F(TerrainTest, ChunksCoverTheGroundWithUpwardFacesAndCarryTheRoads) {
    GameObject& ground = engine.CreateObject("World");
    Terrain& t = ground.AddComponent<Terrain>();
    t.size = {80, 40};
    t.cellSize = 4;
    t.roads.push_back({{{-40, 0, 0}, {0, 0, 0}, {0, 0, 20}}, 4, "path"});
    t.Rebuild();
    const auto chunks = t.BuildChunks(5);
    ASSERT_EQ(chunks.size(), 8u);  // 20 x 10 cells in chunks of 5 x 5
    std::size_t ground_triangles = 0, road = 0;
    for (const TerrainChunkMesh& c : chunks)
        for (std::size_t i = 0; i < c.ground.vertices.size(); i += 3) {
            const MeshData& m = c.ground;
            if (m.vertices[i].color.a == 1) {
                ++ground_triangles;
                EXPECT_GT(m.vertices[i].normal.y, 0.5f);
            } else {
                ++road;
            }
        }
    EXPECT_EQ(ground_triangles, 20u * 10u * 2u);
    EXPECT_GT(road, 0u);

    // A flat stretch keeps the ground flat beside it but draws nothing: only the ground is left.
    t.hills = 30;
    t.roads = {{{{-40, 0, 10}, {40, 0, 10}}, 4, "flat"}};
    t.Rebuild();
    EXPECT_EQ(t.HeightAt(-20, 10), 0.0f);
    EXPECT_EQ(t.HeightAt(20, 13), 0.0f);
    std::size_t drawn = 0;
    for (const TerrainChunkMesh& c : t.BuildChunks(5)) drawn += c.ground.vertices.size();
    EXPECT_EQ(drawn, 20u * 10u * 2u * 3u);
}

// The window makes a ground a step at a time over several frames; a step never reaches past the
// chunks the build began with, even when the ground has grown since (the window starts over then).
TEST_F(TerrainTest, ABuildInStepsStaysInsideTheChunksItBeganWith) {
    GameObject& ground = engine.CreateObject("World");
    Terrain& t = ground.AddComponent<Terrain>();
    t.size = {80, 40};
    t.cellSize = 4;
    t.roads.push_back({{{-40, 0, 0}, {40, 0, 0}}, 4, "road"});
    t.Rebuild();
    const std::vector<TerrainChunkMesh> whole = t.BuildChunks(5);
    TerrainChunkBuilder steps(t, 5);
    int count = 1;
    while (!steps.Step(t)) ++count;
    EXPECT_GT(count, 3) << "the work is not split";
    const std::vector<TerrainChunkMesh> stepped = steps.Take();
    ASSERT_EQ(stepped.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        EXPECT_EQ(stepped[i].ground.vertices.size(), whole[i].ground.vertices.size()) << "chunk " << i;

    TerrainChunkBuilder grown(t, 5);
    grown.Step(t);  // the roads
    t.size = {160, 160};
    t.Rebuild();
    while (!grown.Step(t)) {}
    const std::vector<TerrainChunkMesh> kept = grown.Take();
    ASSERT_EQ(kept.size(), whole.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_LT(kept[i].ground.vertices.size(), whole[i].ground.vertices.size()) << "cells of the grown ground";
}

// Far away a chunk is drawn from its `far` ground: cells two by two, so a quarter of the
// triangles, lying on the same heights at every corner it keeps, over the same square, with a
// skirt hanging below each edge so no gap shows where it meets a detailed chunk. Chunks whose
// cell count is odd still end on their own edges.
TEST_F(TerrainTest, FarGroundHasAQuarterOfTheCellsOnTheSameHeightsAndSkirtsItsEdges) {
    for (int chunkCells : {16, 5}) {
        GameObject& ground = engine.CreateObject("World");
        Terrain& t = ground.AddComponent<Terrain>();
        t.size = {128, 128};
        t.cellSize = 4;
        t.hills = 8;
        t.trees = t.bushes = t.grass = 0;
        t.Rebuild();
        for (const TerrainChunkMesh& c : t.BuildChunks(chunkCells)) {
            const glm::vec3 lo = c.ground.boundsMin(), hi = c.ground.boundsMax();
            std::size_t up = 0, skirt = 0;
            for (std::size_t i = 0; i < c.far.vertices.size(); i += 3) {
                const MeshVertex& v = c.far.vertices[i];
                if (v.normal.y > 0.5f) {
                    ++up;
                    for (std::size_t k = i; k < i + 3; ++k) {
                        const glm::vec3 p = c.far.vertices[k].position;
                        EXPECT_NEAR(p.y, t.HeightAt(p.x, p.z), 1e-3f) << "a far corner off the ground";
                        EXPECT_TRUE(p.x >= lo.x - 1e-3f && p.x <= hi.x + 1e-3f && p.z >= lo.z - 1e-3f &&
                                    p.z <= hi.z + 1e-3f)
                            << "far ground outside its chunk";
                    }
                } else {
                    ++skirt;
                    EXPECT_LT(std::abs(v.normal.y), 0.01f) << "a skirt that does not hang straight down";
                }
            }
            const std::size_t cells = c.ground.vertices.size() / 6;
            EXPECT_LE(up, cells * 3 / 4 + 2) << "far ground keeps too many cells";
            EXPECT_GE(up + 2, cells / 2) << "far ground leaves cells out";
            EXPECT_GT(skirt, 0u) << "far ground without a skirt";
            EXPECT_LT(c.far.boundsMin().y, lo.y - 0.5f) << "the skirt does not hang below the edges";
        }
        engine.Destroy(ground);
    }
}

TEST_F(TerrainTest, TheCountrysidePrefabIsGroundWithScatteredTreesOffTheRoads) {
    for (auto [name, ok] : std::initializer_list<std::pair<const char*, bool>>{{"LoadingPanel", true},
                                                                               {"world/Countryside", true},
                                                                               {"", false},
                                                                               {"/etc/passwd", false},
                                                                               {"world/../../x", false},
                                                                               {"world//x", false},
                                                                               {"world/", false},
                                                                               {"a\\b", false}})
        EXPECT_EQ(SceneLibrary::IsPrefabName(name), ok) << name;

    ASSERT_TRUE(engine.scenes().SetDirectory(QUILL_SOURCE_SCENES));
    LoadReport report = engine.scenes().BuildPrefab(engine, "world/Countryside", nullptr);
    ASSERT_TRUE(report.errors.empty()) << report.errors.front().ToString();
    ASSERT_EQ(report.roots.size(), 1u);
    GameObject& world = *report.roots.front();
    EXPECT_EQ(world.layer(), 8);
    Terrain* t = world.GetComponent<Terrain>();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->trees, 0);
    t->roads.push_back({{{-100, 0, 0}, {100, 0, 0}}, 8, "road"});
    t->Rebuild();
    std::size_t tinted = 0, fixed = 0;
    std::size_t scattered = 0;
    for (const TerrainChunkMesh& c : t->BuildChunks(16)) {
        scattered += c.scatter.vertices.size() + c.grass.vertices.size();
        for (const MeshData* m : {&c.ground, &c.scatter, &c.grass})
            for (const MeshVertex& v : m->vertices) {
                (v.color.a == 1 ? tinted : fixed)++;
                // Nothing scattered stands on the road.
                if (v.color.a == 0 && std::abs(v.position.z) < 4 && std::abs(v.position.x) < 100) {
                    EXPECT_LT(v.position.y, 0.2f) << "something above the road at x " << v.position.x;
                }
            }
    }
    EXPECT_GT(fixed, tinted) << "trees, bushes and grass are drawn with the ground";
    EXPECT_GT(scattered, 0u);
}

// The levels' countryside keeps every route clear: nothing the ground carries (houses, the
// stable, fences, trees, bushes, signposts, troughs) stands on the way from the horse to a
// pick-up, through the checkpoints to the drop-off, and the ground ray meets the terrain all
// along it, at ground height where the course touches the ground.
TEST_F(TerrainTest, TheLevelsCountrysideKeepsEveryRouteClearAndUnderfoot) {
    struct Level {
        std::string scene, levels, start;
        std::vector<std::string> stops;  // children of a level (or of its Tasks) on its route, in order
    };
    const std::vector<std::string> taxi = {"Pickup",      "Checkpoint0", "Checkpoint1", "Checkpoint2",
                                           "Checkpoint3", "Checkpoint4", "DropoffSpot"};
    const std::vector<std::string> care = {"Checkpoint",  "Checkpoint1", "Checkpoint2", "Checkpoint3", "Checkpoint4",
                                           "Checkpoint5", "Arena",       "WaterPoint",  "GrassPoint",  "FinishLine"};
    const Level scenes[] = {{"MainScene.json", "Levels", "Horse0", taxi},
                            {"FreeMode.json", "Errands", "Horse0", taxi},
                            {"SurvivaCareScene.json", "Levels", "", care}};
    ASSERT_TRUE(engine.scenes().SetDirectory(QUILL_SOURCE_SCENES));
    for (const Level& l : scenes) {
        SCOPED_TRACE(l.scene);
        LoadReport report = engine.scenes().BuildScene(engine, std::string(QUILL_SOURCE_SCENES) + "/" + l.scene);
        ASSERT_TRUE(report.errors.empty()) << report.errors.front().ToString();
        auto root = [&](std::string_view name) -> GameObject* {
            for (GameObject* r : report.roots)
                if (r->name() == name) return r;
            return nullptr;
        };
        GameObject* ground = root("Ground");
        GameObject* levels = root(l.levels);
        ASSERT_TRUE(ground && levels);
        Terrain* terrain = ground->GetComponent<Terrain>();
        ASSERT_TRUE(terrain);
        terrain->Rebuild();
        std::size_t pieces = 0, routes = 0;
        for (GameObject* level : levels->children()) {
            SCOPED_TRACE(level->name());
            std::vector<glm::vec3> route;
            if (GameObject* start = l.start.empty() ? level->FindChild("PlayerStart") : root(l.start))
                route.push_back(start->transform().position());
            GameObject* holder = level->FindChild("Tasks") ? level->FindChild("Tasks") : level;
            // (a group left at the origin, as a fight's animals, is no place on the way)
            for (const std::string& name : l.stops)
                if (GameObject* stop = holder->FindChild(name); stop && stop->transform().position() != glm::vec3(0))
                    route.push_back(stop->transform().position());
            if (route.size() < 2) continue;  // the washing level stays in its yard
            ++routes;
            for (std::size_t k = 0; k + 1 < route.size(); ++k) {
                const glm::vec2 a(route[k].x, route[k].z), b(route[k + 1].x, route[k + 1].z);
                for (GameObject* child : ground->children()) {
                    auto* r = child->GetComponent<MeshRenderer>();
                    if (!r || r->shape == "grass") continue;
                    const float footprint = r->shape == "stable"  ? 4.5f
                                            : r->shape == "house" ? 3.5f
                                            : r->shape == "tree"  ? 1.0f
                                                                  : 0.5f;
                    const glm::vec3 p = child->transform().position();
                    const glm::vec2 q(p.x, p.z), ab = b - a;
                    const float t = glm::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
                    EXPECT_GT(glm::length(q - (a + ab * t)), footprint + 2.5f)
                        << r->shape << " " << child->name() << " on the way " << k;
                    ++pieces;
                }
                for (float t = 0; t <= 1.0f; t += 0.05f) {
                    const glm::vec2 q = a + (b - a) * t;
                    const float hit = terrain->Raycast({q.x, 60, q.y}, {0, -1, 0});
                    ASSERT_GT(hit, 0) << "no ground under (" << q.x << ", " << q.y << ")";
                }
                if (route[k].y == 0) {
                    EXPECT_NEAR(terrain->HeightAt(a.x, a.y), 0, 0.05f);
                }
            }
        }
        EXPECT_GE(routes, 5u);
        EXPECT_GT(pieces, 0u);
        for (GameObject* r : report.roots) engine.Destroy(*r);
    }
}

}  // namespace
}  // namespace quill::test
