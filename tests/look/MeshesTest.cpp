// The game's meshes: every kind the scenes name is registered, every kind in every pose is a
// closed surface with outward faces, no slivers and a bounded size; poses put hooves, heads and
// legs where the state says.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/media/MeshKinds.h"

namespace quill {
namespace {

using Key = std::tuple<long, long, long>;

// Positions are matched on a grid of 1/10000 unit, so vertices that share a corner but differ in
// normal or colour get the same key. For example, 0.50003 and 0.49998 both become 5000.
Key Quantize(glm::vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Finds the first fault of a triangle mesh that should be closed with faces pointing out.
std::string Inspect(const MeshData& m) {
    if (m.indices.empty() || m.indices.size() % 3) return "no whole triangles";
    // This has to come before the loops below, which look vertices up by index without a bounds
    // check.
    for (auto i : m.indices)
        if (i >= m.vertices.size()) return "an index past the vertices";
    // Counts directed edges: the key is the pair (from, to), so the two directions along one edge
    // are separate entries.
    std::map<std::pair<Key, Key>, int> edges;
    std::map<Key, int> ids;
    // Numbers the distinct corners 0, 1, 2... in order of first use. The size is read before the
    // insertion, and emplace leaves a known corner's number alone, so the numbers have no gaps and
    // can index the parent array below.
    auto id = [&](glm::vec3 p) { return ids.emplace(Quantize(p), int(ids.size())).first->second; };
    std::vector<std::array<int, 3>> tris;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area. The test is written as a
        // negated greater-than so that a NaN position fails it too, and it keeps normalize below
        // from dividing by zero.
        if (!(glm::length(n) > 1e-8f)) return "a degenerate triangle";
        // A dot product of 0.99 allows about 8 degrees between a vertex normal and the face
        // normal. Shading is therefore expected to be flat: a normal averaged over faces that meet
        // at a sharp corner would fail here.
        for (const MeshVertex* v : {&a, &b, &c})
            if (glm::dot(glm::normalize(n), v->normal) < 0.99f) return "a normal against the winding";
        const Key ka = Quantize(a.position), kb = Quantize(b.position), kc = Quantize(c.position);
        ++edges[{ka, kb}], ++edges[{kb, kc}], ++edges[{kc, ka}];
        tris.push_back({id(a.position), id(b.position), id(c.position)});
    }
    // On a closed surface the neighbouring triangle walks a shared edge the other way. Comparing
    // counts rather than asking for exactly one lets pieces touch along an edge: two boxes sharing
    // one give 2 in each direction, which passes.
    for (auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != count) return "an open edge";
    }
    // Each connected piece encloses a positive volume: its faces point out.
    std::vector<int> parent(ids.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Union-find lookup: returns the representative corner of x's piece and shortens the chain on
    // the way, so later lookups stay quick.
    std::function<int(int)> find = [&](int x) { return parent[x] == x ? x : parent[x] = find(parent[x]); };
    // The three corners of a triangle always belong to one piece. Pieces that share even a single
    // corner position are merged and judged together.
    for (auto& t : tris) parent[find(t[1])] = find(t[0]), parent[find(t[2])] = find(t[0]);
    std::map<int, double> volume;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                         c = m.vertices[m.indices[t + 2]].position;
        // Adds the signed volume of the tetrahedron from the origin to this triangle. The sum is
        // independent of where the origin lies only for a closed surface, which is why the edge
        // check comes first. A unit cube sums to 1 with outward faces and to -1 with inward ones.
        // Dividing t by 3 finds the right entry because every triangle pushed exactly one.
        volume[find(tris[t / 3][0])] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    // Judged per piece, since a small inverted piece would vanish in the total of a large correct
    // one.
    for (auto& [piece, v] : volume)
        if (v <= 0) return "a piece whose faces point inwards";
    return "";
}

// Every kind gets the stateless pose; animals and riders add poses for their own states. A horse
// ends up with 40: 1 stateless, 10 states at 3 cycle points, and 9 flight poses.
std::vector<Pose> PosesFor(const std::string& kind) {
    std::vector<Pose> poses;
    auto add = [&](std::string state, float speed, float cycle, float stateTime = 0.3f) {
        Pose p;
        p.state = std::move(state);
        p.speed = speed, p.cycle = cycle, p.stateTime = stateTime, p.time = 1.7f, p.distance = 3.1f;
        poses.push_back(p);
    };
    add("", 0, 0);
    if (kind == "horse")
        for (const char* s : {"H_Idle", "H_Walk", "H_Canter", "H_Gallop", "H_Jump_Canter", "H_Fly", "H_Drink", "H_Eat",
                              "H_Attack_Front_Legs", "H_Idle_Decline"})
            for (float c : {0.0f, 0.37f, 0.81f}) add(s, 4, c);
    if (kind == "horse")
        for (float climb : {-6.0f, 0.0f, 6.0f})
            for (float time : {0.0f, 0.2f, 0.45f}) {
                add("H_Fly", 4, 0);
                // Changes the pose just added, replacing the fixed time from add. Climb and time
                // shape the wing beat, and an age of 2 is past the opening of the wings, so these
                // are poses with fully spread wings.
                poses.back().climb = climb, poses.back().time = time, poses.back().stateAge = 2;
            }
    if (kind == "stag" || kind == "wolf" || kind == "boar")
        for (const char* s : {"A_Walk", "A_Attack", "A_Death"})
            for (float c : {0.0f, 0.5f}) add(s, 2, c, 1.0f);
    if (kind == "rider" || kind == "passenger")
        for (const char* s : {"R_Idle", "R_Walk", "R_Sit"}) add(s, 1.5f, 0.3f);
    return poses;
}

TEST(MeshKinds, EveryShapeTheScenesNameIsAKind) {
    // Group 1 is the name between the quotes. The raw string needs its own delimiter because the
    // pattern itself contains a parenthesis followed by a quote.
    const std::regex shape(R"re("shape"\s*:\s*"([^"]*)")re");
    std::set<std::string> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUILL_SOURCE_SCENES)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), shape), end; it != end; ++it) named.insert((*it)[1]);
    }
    // Without a minimum, a wrong folder or a pattern that matches nothing would let the loop below
    // pass with no names to check.
    EXPECT_GT(named.size(), 20u);
    for (const std::string& name : named) EXPECT_NE(FindMeshKind(name), nullptr) << name;
}

TEST(MeshKinds, EveryKindIsClosedWithOutwardFacesAndWithinBudget) {
    for (const MeshKindInfo& kind : MeshKinds()) {
        // Terrain is exempt from every check in this loop, including the vertex budget.
        if (std::string(kind.name) == "terrain") continue;
        const std::size_t budget = kind.posed ? 9000 : 4000;
        for (int variant = 0; variant < VariantCount(kind.name); ++variant)
            for (const Pose& pose : PosesFor(kind.name)) {
                MeshData m;
                ASSERT_TRUE(BuildMeshKind(kind.name, pose, variant, m)) << kind.name;
                EXPECT_EQ(Inspect(m), "")
                    << kind.name << " variant " << variant << " state '" << pose.state << "' cycle " << pose.cycle;
                EXPECT_LE(m.vertices.size(), budget) << kind.name;
                // Alpha has to be exactly 0 or 1, with nothing between. An ASSERT ends the test at
                // the first bad vertex instead of reporting thousands.
                for (auto& v : m.vertices) ASSERT_TRUE(v.color.a == 0 || v.color.a == 1) << kind.name;
            }
    }
    MeshData m;
    EXPECT_FALSE(BuildMeshKind("teapot", {}, 0, m));
}

// A mirroring transform reverses the winding of triangles, so faces would turn inward unless the
// builder compensates. Append, Frustum and Torus are each given a flip on a different axis.
TEST(MeshKinds, MirroredPlacementKeepsFacesOutward) {
    MeshData part, whole;
    part.Box(Place({0, 0.5f, 0}), Paint::Tinted());
    part.Ellipsoid(Place({0, 2, 0}), Paint::Tinted());
    whole.Append(part, glm::scale(glm::mat4(1), {-1, 1, 1}));
    whole.Frustum(glm::scale(glm::mat4(1), {1, 1, -1}), Paint::Tinted(), 0.5f, 0.2f);
    whole.Torus(glm::scale(glm::translate(glm::mat4(1), {5, 0, 0}), {1, -1, 1}), Paint::Tinted(), 1, 0.2f);
    EXPECT_EQ(Inspect(whole), "");
}

Pose Posed(const std::string& state, float stateTime = 0.5f, float cycle = 0) {
    Pose p;
    p.state = state;
    p.stateTime = stateTime;
    p.cycle = cycle;
    p.time = 2;
    return p;
}

// The lowest point of the mesh in the slab in front of (or behind) z.
float LowestBeyond(const MeshData& m, float z) {
    // Stays at 1e9 when no vertex lies beyond z, so an upper limit on the result also proves that
    // something reaches that far.
    float low = 1e9f;
    for (auto& v : m.vertices)
        if ((z >= 0 && v.position.z > z) || (z < 0 && v.position.z < z)) low = std::min(low, v.position.y);
    return low;
}

// The horse faces +z, so positive limits select the head and negative ones the hindquarters. One
// mesh object is used throughout, which relies on each build replacing the previous contents.
TEST(MeshKinds, HorsePosesPutHoovesHeadAndLegsWhereTheStateSays) {
    MeshData m;
    for (const char* s : {"H_Idle", "H_Walk", "H_Gallop"}) {
        BuildMeshKind("horse", Posed(s, 0.5f, 0.2f), 0, m);
        EXPECT_NEAR(m.boundsMin().y, 0, 0.08f) << s << ": hooves on the ground";
        EXPECT_GT(m.boundsMax().y, 1.8f) << s;
    }
    BuildMeshKind("horse", Posed("H_Idle"), 0, m);
    const float headHigh = LowestBeyond(m, 1.3f);
    BuildMeshKind("horse", Posed("H_Eat"), 0, m);
    EXPECT_LT(LowestBeyond(m, 1.1f), 0.35f) << "grazing brings the muzzle to the grass";
    EXPECT_GT(headHigh, 0.9f);
    BuildMeshKind("horse", Posed("H_Fly"), 0, m);
    EXPECT_GT(m.boundsMin().y, 0.25f) << "flying tucks the legs up";
    BuildMeshKind("horse", Posed("H_Attack_Front_Legs", 0.6f), 0, m);
    EXPECT_GT(m.boundsMax().y, 2.6f) << "the strike rears up";
    EXPECT_NEAR(LowestBeyond(m, -0.3f), 0, 0.12f) << "on the hind legs";

    // Over a walk cycle the legs swing: the rearmost hoof moves back and forth.
    float lo = 1e9f, hi = -1e9f;
    for (float c = 0; c < 1; c += 0.1f) {
        BuildMeshKind("horse", Posed("H_Walk", 0, c), 0, m);
        float back = 1e9f;
        // Only vertices within 0.15 of the ground count, which leaves out the tail and body and
        // finds the rearmost planted hoof.
        for (auto& v : m.vertices)
            if (v.position.y < 0.15f) back = std::min(back, v.position.z);
        lo = std::min(lo, back), hi = std::max(hi, back);
    }
    EXPECT_GT(hi - lo, 0.1f);
}

// How far the horse's mesh reaches out to the side, and how far up.
float HalfSpan(const MeshData& m) { return std::max(-m.boundsMin().x, m.boundsMax().x); }

Pose Flying(float climb, float time, float age = 3, std::string state = "H_Fly", std::string previous = "") {
    Pose p = Posed(state, 0.2f);
    p.climb = climb, p.time = time, p.stateAge = age, p.previousState = std::move(previous);
    return p;
}

TEST(MeshKinds, HorseWingsSpreadInFlightAndFoldOnTheGround) {
    MeshData m;
    for (const char* s : {"H_Idle", "H_Gallop", "H_Jump_Canter", "H_Drink"}) {
        BuildMeshKind("horse", Posed(s), 0, m);
        EXPECT_LT(HalfSpan(m), 0.6f) << s << ": folded along the flanks";
    }
    BuildMeshKind("horse", Flying(0, 1), 0, m);
    EXPECT_GT(HalfSpan(m), 1.6f) << "spread in flight";
    // The looping fly state restarts its state time each second; the wings stay spread.
    Pose looped = Flying(0, 1, 5);
    // Only the state time is reset while the age stays at 5, so this fails if the spread is ever
    // derived from the state time.
    looped.stateTime = 0.01f;
    BuildMeshKind("horse", looped, 0, m);
    EXPECT_GT(HalfSpan(m), 1.6f);

    // They open over the first moments of flight and fold over the first moments after it.
    struct Case {
        const char *state, *previous;
        // The half span must lie strictly between lo and hi. At age 0.25 the wings are partway,
        // between 0.7 and 1.6, in both directions. The last case starts folded, because the state
        // before it was not flight.
        float age, lo, hi;
    } cases[] = {
        {"H_Fly", "H_Gallop", 0.0f, 0.0f, 0.6f},       {"H_Fly", "H_Gallop", 0.25f, 0.7f, 1.6f},
        {"H_Fly", "H_Gallop", 0.6f, 1.6f, 3.0f},       {"H_Jump_Canter", "H_Fly", 0.0f, 1.6f, 3.0f},
        {"H_Jump_Canter", "H_Fly", 0.25f, 0.7f, 1.6f}, {"H_Jump_Canter", "H_Fly", 0.6f, 0.0f, 0.6f},
        {"H_Idle", "H_Jump_Canter", 0.0f, 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        BuildMeshKind("horse", Flying(0, 1, c.age, c.state, c.previous), 0, m);
        EXPECT_GT(HalfSpan(m), c.lo) << c.state << " after " << c.previous << " at " << c.age;
        EXPECT_LT(HalfSpan(m), c.hi) << c.state << " after " << c.previous << " at " << c.age;
    }
}

TEST(MeshKinds, HorseWingsBeatHardClimbingAndGlideDescending) {
    // The wing tips' travel up and down over two seconds, and how often they turn.
    auto stroke = [](float climb, int& turns) {
        MeshData m;
        float lo = 1e9f, hi = -1e9f, last = 0, lastStep = 0;
        turns = 0;
        // Takes 121 samples, 1/60 second apart, from time 10 to 12.
        for (int i = 0; i <= 120; ++i) {
            BuildMeshKind("horse", Flying(climb, 10 + float(i) / 60), 0, m);
            // The highest point of the mesh stands in for the wing tips. While the wings are below
            // the rest of the horse, it stops following them.
            const float top = m.boundsMax().y;
            lo = std::min(lo, top), hi = std::max(hi, top);
            if (i > 0) {
                const float step = top - last;
                if (i > 1 && step * lastStep < 0) ++turns;
                // Flat stretches keep the last real direction, so a turn across one still counts:
                // steps of +0.02, 0, -0.02 make one turn.
                if (step != 0) lastStep = step;
            }
            last = top;
        }
        return hi - lo;
    };
    int climbTurns = 0, levelTurns = 0, glideTurns = 0;
    const float climbing = stroke(6, climbTurns), level = stroke(0, levelTurns), gliding = stroke(-6, glideTurns);
    EXPECT_GT(climbing, level * 1.2f);
    EXPECT_GT(climbTurns, levelTurns);
    EXPECT_GT(level, 0.4f) << "level flight still beats";
    EXPECT_LT(gliding, level * 0.35f) << "held out gliding";
}

TEST(MeshKinds, AnimalsLieDownWhenDeadAndRidersSitLower) {
    MeshData m;
    for (const char* kind : {"stag", "wolf", "boar"}) {
        BuildMeshKind(kind, Posed("A_Walk"), 0, m);
        const float standing = m.boundsMax().y;
        // A state time of 2 samples the pose well after the death begins, when the body should
        // already be down.
        BuildMeshKind(kind, Posed("A_Death", 2.0f), 0, m);
        EXPECT_LT(m.boundsMax().y, standing * 0.75f) << kind;
        EXPECT_GT(m.boundsMin().y, -0.15f) << kind << " stays above the ground";
    }
    BuildMeshKind("rider", Posed("R_Idle"), 0, m);
    EXPECT_NEAR(m.boundsMin().y, 0, 0.08f);
    EXPECT_NEAR(m.boundsMax().y, 1.95f, 0.2f);
    BuildMeshKind("rider", Posed("R_Sit"), 0, m);
    EXPECT_LT(m.boundsMax().y, 1.2f) << "seated, the seat is the origin";
}

TEST(MeshKinds, PoseTrackerFollowsMotionAndIgnoresJumps) {
    PoseTracker t;
    // The first update only gives the starting position; the 60 after it move 5/60 each, 5 units
    // in one second.
    for (int i = 0; i <= 60; ++i) t.Update("horse", "H_Canter", {0, 0, 5.0f * float(i) / 60}, 1.0f / 60);
    EXPECT_NEAR(t.distance(), 5, 0.01f);
    EXPECT_NEAR(t.speed(), 5, 0.3f);
    // A leap of 495 units in one frame must not be added to the distance.
    t.Update("horse", "H_Canter", {0, 0, 500}, 1.0f / 60);  // a respawn
    EXPECT_NEAR(t.distance(), 5, 0.01f);

    // Walking on the spot still moves the legs; standing does not.
    PoseTracker still;
    for (int i = 0; i < 10; ++i) still.Update("horse", "H_Walk", {0, 0, 0}, 1.0f / 60);
    EXPECT_GT(still.cycle(), 0.0f);
    PoseTracker idle;
    for (int i = 0; i < 10; ++i) idle.Update("horse", "H_Idle", {0, 0, 0}, 1.0f / 60);
    EXPECT_EQ(idle.cycle(), 0.0f);
}

TEST(MeshKinds, PoseTrackerKeepsTheClimbAndWhatWasPlayedBefore) {
    PoseTracker t;
    // Ends at z = 10, where the flight below begins, so the change of state brings no sideways
    // jump.
    for (int i = 0; i <= 60; ++i) t.Update("horse", "H_Gallop", {0, 0, float(i) / 6}, 1.0f / 60);
    EXPECT_EQ(t.previousState(), "");
    EXPECT_NEAR(t.climb(), 0, 1e-4f);
    // Each frame rises 0.05, which is 3 units per second. The first of these 90 updates changes
    // the state and sets the age to 0, so only the other 89 add to it.
    for (int i = 1; i <= 90; ++i) t.Update("horse", "H_Fly", {0, 3.0f * float(i) / 60, 10}, 1.0f / 60);
    EXPECT_EQ(t.previousState(), "H_Gallop");
    EXPECT_NEAR(t.climb(), 3, 0.1f);
    EXPECT_NEAR(t.stateAge(), 89.0f / 60, 1e-3f) << "counted from the change, through the state's loops";
    t.Update("horse", "H_Fly", {0, 400, 10}, 1.0f / 60);  // a respawn in the air is not a climb
    EXPECT_NEAR(t.climb(), 3, 0.1f);
    // The height stays at 400, so this update tests the change of state alone: flight becomes the
    // previous state and the age starts again.
    t.Update("horse", "H_Jump_Canter", {0, 400, 10}, 1.0f / 60);
    EXPECT_EQ(t.previousState(), "H_Fly");
    EXPECT_EQ(t.stateAge(), 0.0f);
}

}  // namespace
}  // namespace quill
