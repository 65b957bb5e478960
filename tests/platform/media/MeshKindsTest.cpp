// The mesh-kind registry: kinds are found by name, a name is taken once, variants wrap, and
// the pose tracker moves a kind's legs by its own gait table.
#include <gtest/gtest.h>

#include "platform/media/MeshKinds.h"

namespace quill {
namespace {

// Builds a box whose height says which variant was asked for.
void VariantBox(const Pose&, int variant, MeshData& m) {
    m.Box(Place({0, 0, 0}, {}, {1, float(variant + 1), 1}), Paint::Tinted());
}

TEST(MeshKindRegistry, FindsBuildsAndKeepsTheFirstOfTwoNames) {
    ASSERT_TRUE(RegisterMeshKind(
        {.name = "test_crate", .defaultColor = {0.1f, 0.2f, 0.3f}, .variants = 3, .build = VariantBox}));
    const MeshKindInfo* crate = FindMeshKind("test_crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->posed);
    EXPECT_EQ(VariantCount("test_crate"), 3);

    // A second kind of the same name is refused, and the first stays as it was.
    EXPECT_FALSE(RegisterMeshKind({.name = "test_crate", .posed = true, .build = VariantBox}));
    EXPECT_EQ(FindMeshKind("test_crate"), crate);
    EXPECT_FALSE(IsPosedKind("test_crate"));
    EXPECT_EQ(crate->defaultColor, glm::vec3(0.1f, 0.2f, 0.3f));

    // Adding kinds leaves the ones found before where they were.
    for (int i = 0; i < 50; ++i) RegisterMeshKind({.name = "test_filler" + std::to_string(i), .build = VariantBox});
    EXPECT_EQ(FindMeshKind("test_crate"), crate);
    EXPECT_EQ(FindMeshKind("test_crate")->name, "test_crate");
}

TEST(MeshKindRegistry, VariantsWrapAndUnknownKindsBuildNothing) {
    RegisterMeshKind({.name = "test_tower", .variants = 2, .build = VariantBox});
    struct Case {
        const char* kind;
        int variant;
        bool built;
        float height;
    };
    const Case cases[] = {
        {"test_tower", 0, true, 1},  {"test_tower", 1, true, 2},    {"test_tower", 2, true, 1},
        {"test_tower", -1, true, 2}, {"no_such_kind", 0, false, 0}, {"terrain", 0, false, 0},
    };
    for (const Case& c : cases) {
        MeshData m;
        m.Box(glm::mat4(1), Paint::Tinted());  // left over from an earlier build
        EXPECT_EQ(BuildMeshKind(c.kind, {}, c.variant, m), c.built) << c.kind << " " << c.variant;
        EXPECT_NEAR(m.boundsMax().y - m.boundsMin().y, c.height, 1e-4f) << c.kind << " " << c.variant;
    }
    EXPECT_EQ(VariantCount("no_such_kind"), 1);
    EXPECT_FALSE(IsPosedKind("no_such_kind"));
    EXPECT_EQ(GaitFor("no_such_kind", "Walk", 5), Gait::Stand);
}

TEST(MeshKindRegistry, PoseTrackerUsesTheKindsGaitTable) {
    RegisterMeshKind(
        {.name = "test_walker",
         .posed = true,
         .build = VariantBox,
         .gait = {.choose = [](const std::string& state,
                               float speed) { return state == "Walk" || speed > 1 ? Gait::Walk : Gait::Stand; },
                  .stride = {1, 2, 4, 8},
                  .pace = {0, 0.5f, 0, 0}}});
    RegisterMeshKind({.name = "test_sled", .posed = true, .build = VariantBox});
    EXPECT_EQ(GaitFor("test_walker", "Walk", 0), Gait::Walk);
    EXPECT_EQ(StrideLength("test_walker", Gait::Canter), 4);

    // On the spot the walk plays at its pace: 0.5 m/s over a 2 m stride is a quarter cycle a second.
    PoseTracker spot;
    for (int i = 0; i <= 30; ++i) spot.Update("test_walker", "Walk", {0, 0, 0}, 1.0f / 60);
    EXPECT_NEAR(spot.cycle(), 0.125f, 1e-3f);

    // Moving at 1.5 m/s down a 2 m stride; a jump of 100 m (a respawn) is not counted.
    PoseTracker moving;
    for (int i = 0; i <= 60; ++i) moving.Update("test_walker", "", {0, 0, 1.5f * float(i) / 60}, 1.0f / 60);
    EXPECT_NEAR(moving.distance(), 1.5f, 1e-3f);
    EXPECT_GT(moving.cycle(), 0.3f);
    moving.Update("test_walker", "", {0, 0, 101.5f}, 1.0f / 60);
    EXPECT_NEAR(moving.distance(), 1.5f, 1e-3f);

    // A kind without a gait table counts its distance (a cart's wheels) but has no legs to move.
    PoseTracker sled;
    for (int i = 0; i <= 60; ++i) sled.Update("test_sled", "", {3.0f * float(i) / 60, 0, 0}, 1.0f / 60);
    EXPECT_NEAR(sled.distance(), 3, 1e-3f);
    EXPECT_EQ(sled.cycle(), 0.0f);
}

}  // namespace
}  // namespace quill
