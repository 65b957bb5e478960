/*
 * Checks small per-frame components that move, spin, pin or copy a transform, or scroll a texture.
 * Each test attaches the component to a fresh object, runs a few frames and compares the result
 * with speed multiplied by scaled time. Movement and axis locking use case tables, where one test
 * body serves every row. Further tests cover how components interact within a frame: a lock
 * combined with a mover, and a scroller whose speed is changed during the updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/media/MeshRenderer.h"
#include "presentation/Animationtexture.h"
#include "presentation/FakeWheel.h"
#include "presentation/LockAxis.h"
#include "presentation/PresentationFixture.h"
#include "presentation/WheelMove.h"
#include "presentation/move_forward.h"
#include "presentation/move_right.h"

namespace quill::presentation_test {

// Sets the scroll speed during the frame's updates.
class ScrollSpeedSetter : public Component {
public:
    // The value is written on every update to the scroller on the same object, so an
    // Animationtexture must already be attached there when the first frame runs.
    void Update() override { GetComponent<Animationtexture>()->Animationspeed = {1, 0}; }
};
QUILL_COMPONENT(ScrollSpeedSetter)

namespace {

// Every mover runs ten frames of 0.1 s at half speed: half a second of game time, so a mover
// on unscaled time goes twice as far.
class MoverTest : public PresentationTest {
protected:
    void HalfSecondAtHalfSpeed() {
        engine.SetTimeScale(0.5);
        Frames(10, 0.1);
    }
};

struct MoveCase {
    const char* name;
    // Adds the mover to the object and sets its speed where the case needs one. A function is used
    // because the movers are different types.
    std::function<void(GameObject&)> attach;
    glm::vec3 startEuler;
    glm::vec3 endPosition;
    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }
};

// Facing +x (a quarter turn about y), forward is +x and right is -z.
const std::vector<MoveCase> kMoveCases = {
    {"ForwardAlongOwnAxis", [](GameObject& o) { o.AddComponent<move_forward>().speed = 3; }, {0, 90, 0}, {1.5f, 0, 0}},
    {"ForwardUnturned", [](GameObject& o) { o.AddComponent<move_forward>().speed = 4; }, {0, 0, 0}, {0, 0, 2}},
    {"ForwardDefaultSpeedStandsStill", [](GameObject& o) { o.AddComponent<move_forward>(); }, {0, 90, 0}, {0, 0, 0}},
    {"RightDriftsForwardAndRight", [](GameObject& o) { o.AddComponent<move_right>(); }, {0, 90, 0}, {0.2f, 0, -0.1f}},
    {"RightUnturned", [](GameObject& o) { o.AddComponent<move_right>(); }, {0, 0, 0}, {0.1f, 0, 0.2f}},
};

class Movers : public MoverTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Movers, MoveInTheirOwnAxesOnScaledTime) {
    const MoveCase& c = GetParam();
    GameObject& o = engine.CreateObject("Mover");
    o.transform().SetEulerAngles(c.startEuler);
    c.attach(o);
    // Speed 3 for half a second gives 1.5 units along the heading. The move_right cases set no
    // speed and expect 0.2 forward and 0.1 to the right, which is 0.4 and 0.2 units a second.
    HalfSecondAtHalfSpeed();
    EXPECT_TRUE(VecNear(o.transform().position(), c.endPosition));
}

INSTANTIATE_TEST_SUITE_P(Cases, Movers, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, WheelSpinsAHundredDegreesASecondAboutItsOwnVertical) {
    GameObject& flat = engine.CreateObject("Flat");
    flat.AddComponent<WheelMove>();
    GameObject& tilted = engine.CreateObject("Tilted");
    // Rolled by 90 degrees, the wheel has its own vertical lying flat. A spin about the world's
    // vertical would also turn its forward by 50 degrees, but would swing its up direction as
    // well, so the check on up tells the two apart.
    tilted.transform().SetEulerAngles({0, 0, 90});
    tilted.AddComponent<WheelMove>();
    const glm::vec3 upBefore = tilted.transform().up();
    const glm::vec3 forwardBefore = tilted.transform().forward();
    HalfSecondAtHalfSpeed();
    // 100 degrees a second for half a second of game time.
    EXPECT_NEAR(flat.transform().eulerAngles().y, 50, 1e-3);
    EXPECT_TRUE(VecNear(flat.transform().position(), {0, 0, 0}));
    // About its own vertical: its up stays, its forward has turned by the same 50 degrees.
    EXPECT_TRUE(VecNear(tilted.transform().up(), upBefore));
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(forwardBefore, tilted.transform().forward()))), 50, 1e-2);
}

struct LockCase {
    const char* name;
    // One flag per axis. An axis whose flag is false must keep the object's own coordinate and
    // ignore the pinned value.
    bool x, y, z;
    glm::vec3 expected;
    friend void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }
};

// The object is put at (1, 5, 3) and the pinned values are (7, 2, 9).
const std::vector<LockCase> kLockCases = {
    {"OnlyY", false, true, false, {1, 2, 3}}, {"OnlyX", true, false, false, {7, 5, 3}},
    {"OnlyZ", false, false, true, {1, 5, 9}}, {"XAndZ", true, false, true, {7, 5, 9}},
    {"None", false, false, false, {1, 5, 3}},
};

class LockAxes : public MoverTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockAxes, PinsOnlyTheChosenWorldAxes) {
    const LockCase& c = GetParam();
    GameObject& parent = engine.CreateObject("Parent");
    // The parent is moved and turned so that local and world coordinates differ. Pinning the local
    // position instead would give other numbers than the table.
    parent.transform().SetPosition({10, 10, 10});
    parent.transform().SetEulerAngles({0, 45, 0});
    GameObject& o = engine.CreateObject("Locked", &parent);
    auto& lock = o.AddComponent<LockAxis>();
    lock.LockX = c.x;
    lock.LockY = c.y;
    lock.LockZ = c.z;
    lock.LockOffset = {7, 2, 9};
    o.transform().SetPosition({1, 5, 3});
    Frames(1);
    EXPECT_TRUE(VecNear(o.transform().position(), c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, LockAxes, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, LockedHeightHoldsWhileTheObjectWalks) {
    GameObject& o = engine.CreateObject("Walker");
    o.transform().SetPosition({0, 5, 0});
    o.transform().SetEulerAngles({-30, 90, 0});  // walking uphill toward +x
    o.AddComponent<move_forward>().speed = 2;
    // The lock has to act after the mover in each frame. Speed 2 at a climb of 30 degrees raises
    // the object by 0.05 per frame, so a lock acting first would leave y at 1.05 instead of 1.
    auto& lock = o.AddComponent<LockAxis>();
    lock.LockY = true;
    // The 100s belong to axes that are not locked. If either were used, x or z would be far
    // outside the limits below.
    lock.LockOffset = {100, 1, 100};
    HalfSecondAtHalfSpeed();
    const glm::vec3 p = o.transform().position();
    EXPECT_FLOAT_EQ(p.y, 1);
    // One unit along a 30 degree slope is about 0.87 units along x, so the walker must advance
    // while its height is held.
    EXPECT_GT(p.x, 0.5f);
    EXPECT_NEAR(p.z, 0, 1e-4);
}

TEST_F(MoverTest, FakeWheelTakesTheReferenceHeightAndRotationButKeepsItsXAndZ) {
    GameObject& real = engine.CreateObject("RealWheel");
    real.transform().SetPosition({10, 3, -4});
    real.transform().SetEulerAngles({30, 45, 10});
    GameObject& fake = engine.CreateObject("FakeWheel");
    fake.transform().SetPosition({1, 0, 2});
    auto& follower = fake.AddComponent<FakeWheel>();
    follower.referenceWheel = &real;
    // The component has already chosen its own object as the wheel to move, before a frame has
    // run. Only the reference has to be assigned.
    EXPECT_EQ(follower.fakeWheel, ObjectRef(&fake));
    Frames(1);
    EXPECT_TRUE(VecNear(fake.transform().position(), {1, 3, 2}));
    EXPECT_TRUE(VecNear(fake.transform().eulerAngles(), {30, 45, 10}, 1e-2f));

    // A second, different pose shows that the reference is followed from frame to frame and not
    // just copied once. x and z still stay at 1 and 2.
    real.transform().SetPosition({-8, 0.5f, 7});
    real.transform().SetEulerAngles({0, 200, 0});
    Frames(1);
    EXPECT_TRUE(VecNear(fake.transform().position(), {1, 0.5f, 2}));
    EXPECT_TRUE(VecNear(fake.transform().eulerAngles(), {0, 200, 0}, 1e-2f));
    EXPECT_TRUE(VecNear(follower.newPosition, {1, 0.5f, 2}));
}

class TextureScroll : public MoverTest {
protected:
    // Initialisation follows declaration order, so the belt exists first and already has its
    // renderer when the scroller is added.
    GameObject& belt = engine.CreateObject("Belt");
    MeshRenderer& renderer = belt.AddComponent<MeshRenderer>();
    Animationtexture& scroll = belt.AddComponent<Animationtexture>();
};

TEST_F(TextureScroll, ScrollsOnScaledTimeAndKeepsCountingWhileHidden) {
    scroll.Animationspeed = {0.5f, -1};
    engine.SetTimeScale(0.5);
    // Four frames of 0.1 s at half speed are 0.2 s, so a speed of (0.5, -1) gives an offset of
    // (0.1, -0.2).
    Frames(4, 0.1);
    EXPECT_TRUE(VecNear(glm::vec3(scroll.uvOffset, 0), {0.1f, -0.2f, 0}));
    EXPECT_TRUE(VecNear(glm::vec3(renderer.textureOffset, 0), {0.1f, -0.2f, 0}));

    // With the renderer disabled, uvOffset goes on growing, but the renderer's own offset keeps
    // the last value it was given.
    renderer.SetEnabled(false);
    Frames(4, 0.1);
    EXPECT_TRUE(VecNear(glm::vec3(scroll.uvOffset, 0), {0.2f, -0.4f, 0}));
    EXPECT_TRUE(VecNear(glm::vec3(renderer.textureOffset, 0), {0.1f, -0.2f, 0}));

    renderer.SetEnabled(true);
    // One more frame adds (0.025, -0.05) to the running offset of (0.2, -0.4). The texture
    // therefore jumps to where it would have been, instead of resuming from (0.1, -0.2).
    Frames(1, 0.1);
    EXPECT_TRUE(VecNear(glm::vec3(renderer.textureOffset, 0), {0.225f, -0.45f, 0}));
}

TEST_F(TextureScroll, ScrollsAfterTheFramesUpdates) {
    // Added after the scroller, so its update runs after the scroller's would.
    belt.AddComponent<ScrollSpeedSetter>();
    // The setter's speed of 1 for 0.5 s gives 0.5 on the very first frame, which needs the scroll
    // to read the speed after the setter has run.
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(renderer.textureOffset.x, 0.5f);
}

TEST_F(TextureScroll, RendererWithoutMaterialStopsItWithOneLine) {
    // The component is expected to switch itself off on finding no material, which is why five
    // frames leave a single line in the log.
    renderer.materialCount = 0;
    scroll.Animationspeed = {1, 1};
    Frames(5);
    EXPECT_EQ(log, std::vector<std::string>{"Animationtexture on /Belt: the renderer has no material to scroll"});
    EXPECT_FALSE(scroll.enabled());
}

}  // namespace
}  // namespace quill::presentation_test
