#include <cmath>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/kits/horse/CartHitch.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/InputEventListener.h"
#include "platform/kits/horse/MobileJoystick.h"
#include "platform/kits/horse/RideControls.h"
#include "platform/kits/horse/Rider.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill::test {
namespace {

// Sixty of these make one second, so Frames(60, kFrame) moves a body by about its speed per
// second.
constexpr double kFrame = 1.0 / 60;

// A ground of two heights: flat at 0 for z < 20, a hill 5 high beyond.
class HorseKitTest : public EngineTest {
protected:
    // The boxes are placed by centre. The first spans y from -1 to 0 and z from -20 to 20; the
    // second spans y from 0 to 5 and z from 20 to 60. Their tops are the two heights, with a sheer
    // step at z = 20.
    HorseKitTest() {
        Ground({0, -0.5f, 0}, {200, 1, 40});
        Ground({0, 2.5f, 40}, {200, 5, 40});
    }

    void Ground(glm::vec3 centre, glm::vec3 size) {
        GameObject& g = engine.CreateObject("Ground");
        g.SetLayer(8);
        g.transform().SetPosition(centre);
        g.AddComponent<BoxCollider>().SetSize(size);
    }

    // A box of the given size on a layer, standing at a point with its middle raised by lift.
    BoxCollider& Prop(const char* name, int layer, glm::vec3 at, glm::vec3 size, float lift) {
        GameObject& o = engine.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetCenter({0, lift, 0});
        return box;
    }

    // The stick is 200 by 200 around (200, 200) on the canvas, so a pointer position can be worked
    // out by hand. The knob must stay its first child, since tests reach it with GetChild(0).
    MobileJoystick& Stick() {
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& o = engine.CreateObject("Joystick", &canvas);
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = {200, 200};
        rect.sizeDelta = {200, 200};
        o.AddComponent<Image>();
        auto& stick = o.AddComponent<MobileJoystick>();
        GameObject& knob = engine.CreateObject("Knob", &o);
        knob.AddComponent<RectTransform>().sizeDelta = {60, 60};
        return stick;
    }

    // Builds an unridden horse; tests that need it driven set mounted themselves. The mount point
    // hangs one unit to its right and carries the tag, not the horse object, so a rider
    // approaching along x = 1 walks straight to it.
    HorseLocomotion& Horse(MobileJoystick& stick, glm::vec3 at = {0, 0, 0}) {
        GameObject& o = engine.CreateObject("Horse");
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody>();
        auto& animator = o.AddComponent<Animator>();
        for (const char* s : {"H_Idle", "H_Walk", "H_Canter", "H_Gallop", "H_Jump_Canter", "H_Fly"})
            animator.states.push_back({s, 1, true, {}});
        auto& horse = o.AddComponent<HorseLocomotion>();
        horse.animator = &animator;
        o.AddComponent<InputEventListener>().joystick = &stick;
        GameObject& mount = engine.CreateObject("MountPoint", &o);
        mount.SetTag("Animal");
        mount.transform().SetLocalPosition({1, 0, 0});
        return horse;
    }

    // This name hides the class quill::Rider inside the fixture, so tests that want the component
    // have to qualify it.
    RiderLocomotion& Rider(MobileJoystick& stick, glm::vec3 at) {
        GameObject& o = engine.CreateObject("Rider");
        o.SetTag("Rider");
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>();
        auto& rider = o.AddComponent<RiderLocomotion>();
        o.AddComponent<InputEventListener>().joystick = &stick;
        return rider;
    }

    // A follow camera with its target set.
    FollowCamera& Camera(GameObject& target) {
        auto& camera = engine.CreateObject("Camera").AddComponent<FollowCamera>();
        camera.target = ObjectRef(&target);
        return camera;
    }

    static std::string State(const HorseLocomotion& h) { return h.animator->state(); }
};

TEST_F(HorseKitTest, StickDrivesTheHorseOnlyWhileMountedAndFollowsTheGround) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    platform.joystick = {0, 1};
    Frames(60, kFrame);
    EXPECT_TRUE(stick.pressed);
    EXPECT_FLOAT_EQ(horse.transform().position().z, 0) << "an unridden horse stays";

    horse.mounted = true;
    Frames(60, kFrame);
    EXPECT_NEAR(horse.transform().position().z, horse.walkSpeed, 0.2f);
    EXPECT_EQ(State(horse), "H_Walk");
    EXPECT_TRUE(horse.animator->GetBool("Moving"));

    horse.Gallop();
    Frames(5 * 60, kFrame);
    EXPECT_GT(horse.transform().position().z, 25);
    EXPECT_FLOAT_EQ(horse.transform().position().y, 5) << "the ray cast puts it on the hill";
    EXPECT_EQ(State(horse), "H_Gallop");

    platform.joystick = {0, 0};
    Frames(2, kFrame);
    EXPECT_FALSE(stick.pressed);
    EXPECT_EQ(State(horse), "H_Idle");
    EXPECT_FALSE(horse.animator->GetBool("Moving"));
}

// A horse of other content names its own states and its moving bool; the animator's other
// parameters (the game's own, such as the care levels' Locomotion) are never written.
TEST_F(HorseKitTest, PlaysTheStatesItIsGivenAndLeavesOtherParametersAlone) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    horse.mounted = true;
    for (const char* s : {"D_Stand", "D_Step", "D_Hop"}) horse.animator->states.push_back({s, 1, true, {}});
    horse.idleState = "D_Stand";
    horse.walkState = "D_Step";
    horse.jumpState = "D_Hop";
    horse.movingBool = "Trotting";
    horse.animator->SetBool("Locomotion", true);
    Frames(2, kFrame);
    EXPECT_EQ(State(horse), "D_Stand");
    EXPECT_FALSE(horse.animator->GetBool("Trotting"));
    platform.joystick = {0, 1};
    Frames(10, kFrame);
    EXPECT_EQ(State(horse), "D_Step");
    EXPECT_TRUE(horse.animator->GetBool("Trotting"));
    horse.Jump();
    Frames(2, kFrame);
    EXPECT_EQ(State(horse), "D_Hop");
    EXPECT_TRUE(horse.animator->GetBool("Locomotion")) << "moving";
    platform.joystick = {0, 0};
    Frames(120, kFrame);
    EXPECT_EQ(State(horse), "D_Stand");
    EXPECT_TRUE(horse.animator->GetBool("Locomotion")) << "standing";

    // No name: that motion leaves the state as it is, and no bool is set.
    horse.walkState.clear();
    horse.movingBool.clear();
    platform.joystick = {0, 1};
    Frames(10, kFrame);
    EXPECT_GT(horse.Speed(), 0);
    EXPECT_EQ(State(horse), "D_Stand");
    EXPECT_FALSE(horse.animator->GetBool("Trotting"));
}

TEST_F(HorseKitTest, TurnsWithTheSideOfTheStick) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    horse.mounted = true;
    platform.joystick = {1, 0};
    Frames(60, kFrame);
    // One second with the stick fully to the right turns the horse by turnSpeed degrees, and a
    // right turn raises the y angle.
    EXPECT_NEAR(horse.transform().eulerAngles().y, horse.turnSpeed, 5.0f);
}

// The shop's speed bar (with its upgrades) is saved per horse slot; the horse reads it once.
TEST_F(HorseKitTest, GallopFollowsTheSavedSpeedBar) {
    struct Case {
        const char* saved;  // nullptr: nothing saved
        float value;
        float gallop;
    };
    // The expected gallops follow from 11 * (0.5 + bar), with the bar held to 0..1. So 0.5 leaves
    // 11 as it is, 0.65 gives 11 * 1.15 = 12.65 and 0.8 gives 11 * 1.3 = 14.3. A bar of 7 counts
    // as 1 and gives 16.5, and -3 counts as 0 and gives 5.5.
    const Case cases[] = {
        {nullptr, 0, 11},                                 // no key saved: the scene's gallop
        {"Speed0", 0.5f, 11},                             // the first horse's bar as the shop seeds it
        {"Speed0", 0.65f, 12.65f},                        // three upgrades
        {"Speed0", 0.8f, 14.3f},   {"Speed0", 7, 16.5f},  // a hand-edited store: the bar's top
        {"Speed0", -3, 5.5f},      {"Speed9", 0.8f, 11},  // another slot's key
    };
    auto& stick = Stick();
    for (const Case& c : cases) {
        // Clears what the previous case saved. The new value has to be stored before the horse's
        // first frame, because it is not read again later.
        PlayerPrefs::DeleteAll();
        if (c.saved) PlayerPrefs::SetFloat(c.saved, c.value);
        auto& horse = Horse(stick);
        horse.speedKey = "Speed0";
        Frames(1, kFrame);
        EXPECT_NEAR(horse.gallopSpeed, c.gallop, 1e-4f) << (c.saved ? c.saved : "none") << " " << c.value;
        // If the factor were applied every frame, the gallop would keep growing: 12.65 would
        // become about 14.55 here.
        Frames(1, kFrame);
        EXPECT_NEAR(horse.gallopSpeed, c.gallop, 1e-4f) << "read once";
        engine.Destroy(horse.gameObject());
    }
    // NaN fails every comparison, so limiting it to a range is not enough by itself. The factor
    // falls back to 1, which leaves the scene's gallop unchanged.
    EXPECT_FLOAT_EQ(HorseLocomotion::GallopFactor(std::nanf("")), 1);
}

TEST_F(HorseKitTest, JumpsAndLandsFliesClimbsAndComesDown) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    horse.mounted = true;
    Frames(1, kFrame);
    horse.Jump();
    // Ten frames are a sixth of a second, early enough to catch the horse still in the air.
    Frames(10, kFrame);
    EXPECT_GT(horse.transform().position().y, 0.5f);
    EXPECT_EQ(State(horse), "H_Jump_Canter");
    horse.Jump();  // no second jump in the air
    // Two seconds cover the whole jump. The height must then be exactly the ground's, not merely
    // close to it.
    Frames(120, kFrame);
    EXPECT_TRUE(horse.grounded);
    EXPECT_FLOAT_EQ(horse.transform().position().y, 0);

    horse.Fly();
    // Fly and Up together put the horse two climb steps above the ground, and the five seconds
    // give it time to rise there.
    horse.Up();
    Frames(5 * 60, kFrame);
    EXPECT_NEAR(horse.transform().position().y, 2 * horse.climbStep, 1e-3f);
    EXPECT_EQ(State(horse), "H_Fly");
    // Two calls undo the two steps. flying turns false within the second call, before any frame
    // runs, and the body sinks to the ground over the frames that follow.
    horse.Down();
    horse.Down();
    EXPECT_FALSE(horse.flying) << "coming down to the ground lands";
    Frames(5 * 60, kFrame);
    EXPECT_TRUE(horse.grounded);
    EXPECT_FLOAT_EQ(horse.transform().position().y, 0);

    horse.canFly = false;
    horse.Fly();
    EXPECT_FALSE(horse.flying) << "a draft horse does not fly";
}

TEST_F(HorseKitTest, ReleasedStickStaysDeadUntilTheNextTouchOrKey) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    horse.mounted = true;
    platform.joystick = {0, 1};
    Frames(2, kFrame);
    // Imitates outside code that hides the knob and clears pressed while platform.joystick still
    // holds (0, 1). The unchanged input must not count as a new press.
    stick.gameObject().GetChild(0)->SetActive(false);  // a fade hides the knob
    stick.pressed = false;
    const float z = horse.transform().position().z;
    Frames(30, kFrame);
    EXPECT_FLOAT_EQ(horse.transform().position().z, z) << "a held key does not revive it";
    EXPECT_EQ(stick.axis, glm::vec2(0));

    // Going from 1 to 0.5 is a change in the input, which is what wakes the stick and shows the
    // knob again.
    platform.joystick = {0, 0.5f};  // a new key press
    Frames(30, kFrame);
    EXPECT_TRUE(stick.pressed);
    EXPECT_GT(horse.transform().position().z, z);
    EXPECT_TRUE(stick.gameObject().GetChild(0)->activeSelf());

    // A touch on the stick: up and to the right of its centre drives it that way.
    stick.Release();
    // With the key input at zero, whatever the axis reads next can only come from the touch.
    platform.joystick = {0, 0};
    stick.gameObject().GetChild(0)->SetActive(false);
    Frames(1, kFrame);
    // The touch lies 100 right of and 100 above the centre, at the corner of the stick. That is
    // (1, 1) in half-widths, longer than a full push, so it is cut to unit length: 0.7071 on each
    // axis.
    engine.ui().Pointer(PointerPhase::Down, {300, 300});
    Frames(1, kFrame);
    EXPECT_TRUE(stick.pressed);
    EXPECT_TRUE(stick.gameObject().GetChild(0)->activeSelf());
    EXPECT_NEAR(stick.axis.x, 0.7071f, 0.01f);
    EXPECT_NEAR(stick.axis.y, 0.7071f, 0.01f);
    engine.ui().Pointer(PointerPhase::Up, {300, 300});
    Frames(1, kFrame);
    EXPECT_FALSE(stick.pressed);
    EXPECT_EQ(stick.axis, glm::vec2(0));
}

TEST_F(HorseKitTest, ControlsOffStopsTheBody) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    horse.mounted = true;
    platform.joystick = {0, 1};
    Frames(2, kFrame);
    // The horse stays mounted and the stick stays pushed, so the disabled listener is the only
    // thing that can stop it. The body must not coast on with the speed it had.
    horse.GetComponent<InputEventListener>()->SetEnabled(false);
    const float z = horse.transform().position().z;
    Frames(30, kFrame);
    EXPECT_FLOAT_EQ(horse.transform().position().z, z);
}

TEST_F(HorseKitTest, RiderWalksUpLightsTheMountButtonAndMounts) {
    auto& stick = Stick();
    auto& horse = Horse(stick, {0, 0, 10});
    auto& rider = Rider(stick, {1, 0, 0});
    auto& camera = Camera(rider.gameObject());
    rider.followCamera = &camera;
    GameObject& button = engine.CreateObject("MountButton");
    auto& image = button.AddComponent<Image>();
    rider.mountButton = ObjectRef(&button);
    GameObject& controlsObject = engine.CreateObject("Controls");
    auto& controls = controlsObject.AddComponent<RideControls>();
    controls.rider = &rider;

    Frames(2, kFrame);
    EXPECT_FALSE(image.enabled());
    controls.Mount();
    EXPECT_FALSE(rider.mount) << "too far to mount";

    platform.joystick = {0, 1};
    Frames(int(60 * 9 / rider.walkSpeed), kFrame);
    platform.joystick = {0, 0};
    Frames(1, kFrame);
    EXPECT_TRUE(image.enabled());

    controls.Mount();
    EXPECT_EQ(rider.mount.get(), &horse);
    EXPECT_TRUE(horse.mounted);
    EXPECT_EQ(rider.gameObject().parent(), &horse.gameObject());
    EXPECT_FALSE(rider.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(camera.target.get(), &horse.gameObject());
    Frames(1, kFrame);
    EXPECT_FALSE(image.enabled());

    controls.Gallop();
    EXPECT_TRUE(horse.galloping) << "the buttons reach the ridden horse";
    platform.joystick = {0, 1};
    Frames(60, kFrame);
    EXPECT_GT(horse.transform().position().z, 18);
    EXPECT_NEAR(rider.transform().position().z, horse.transform().position().z, 1e-3f);

    rider.Dismount();
    EXPECT_FALSE(horse.mounted);
    EXPECT_TRUE(rider.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(rider.gameObject().parent(), nullptr);
}

// A post of the props' layer stands 6 m ahead (its near face at z = 5.85). A horse that is
// stopped by solid colliders on that layer halts with its chest at the post, whether walking or
// backing into it; a trigger there, a solid on another layer, or a horse that is not told to
// stop (the default) rides through, and one set down inside the post walks out of it.
TEST_F(HorseKitTest, SolidPropsStopTheHorseShortOfThem) {
    constexpr int kProps = 9;
    struct Case {
        const char* what;
        bool trigger;
        int layer;
        int blockMask;
        float yaw;  // the horse's heading: 0 looks at the post, 180 backs into it
        glm::vec3 start;
        float stick;
        bool stopped;
    };
    const Case cases[] = {
        {"walking into the post", false, kProps, 1 << kProps, 0, {0, 0, 0}, 1, true},
        {"backing into it", false, kProps, 1 << kProps, 180, {0, 0, 0}, -1, true},
        {"a trigger", true, kProps, 1 << kProps, 0, {0, 0, 0}, 1, false},
        {"a solid on another layer", false, 0, 1 << kProps, 0, {0, 0, 0}, 1, false},
        {"a horse told nothing stops it", false, kProps, 0, 0, {0, 0, 0}, 1, false},
        {"set down inside it", false, kProps, 1 << kProps, 0, {0, 0, 6}, 1, false},
    };
    auto& stick = Stick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& box = Prop("Post", c.layer, {0, 0, 6}, {0.3f, 2.2f, 0.3f}, 1.1f);
        box.SetTrigger(c.trigger);
        GameObject& post = box.gameObject();
        auto& horse = Horse(stick, c.start);
        horse.transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, c.yaw, 0))));
        horse.mounted = true;
        horse.blockMask = c.blockMask;
        platform.joystick = {0, c.stick};
        Frames(4 * 60, kFrame);
        const float z = horse.transform().position().z;
        if (c.stopped) {
            EXPECT_NEAR(z, 5.85f - 1.3f, 0.2f) << "the horse does not halt at the post";
            EXPECT_EQ(State(horse), "H_Idle");
        } else {
            EXPECT_GT(z, 7) << "the horse was held back";
        }
        platform.joystick = {0, 0};
        Frames(2, kFrame);
        engine.Destroy(horse.gameObject());
        engine.Destroy(post);
        Frames(1, kFrame);
    }
}

// The rider on foot stops at a post of the props' layer too.
TEST_F(HorseKitTest, SolidPropsStopTheRiderOnFoot) {
    auto& stick = Stick();
    Prop("Post", 9, {0, 0, 3}, {0.3f, 2.2f, 0.3f}, 1.1f);
    auto& rider = Rider(stick, {0, 0, 0});
    rider.blockMask = 1 << 9;
    platform.joystick = {0, 1};
    Frames(3 * 60, kFrame);
    EXPECT_NEAR(rider.transform().position().z, 2.85f - 0.3f, 0.1f);
}

// A trough is lower than a horse's chest, and the ground a prop is set on may lie a little below
// the walker's feet: a prop whose top is half a metre up (its near face at z = 5.6) still stops
// the horse and the rider on foot.
TEST_F(HorseKitTest, LowPropsStopTheHorseAndTheRiderToo) {
    const struct {
        const char* what;
        bool horse;
        float reach;  // from the walker's centre to its front
    } kCases[] = {{"the horse", true, 1.3f}, {"the rider on foot", false, 0.3f}};
    auto& stick = Stick();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        GameObject& trough = Prop("Trough", 9, {0, 0, 6}, {2, 0.6f, 0.8f}, 0.2f).gameObject();
        Component* walker = nullptr;
        if (c.horse) {
            auto& horse = Horse(stick);
            horse.mounted = true;
            horse.blockMask = 1 << 9;
            walker = &horse;
        } else {
            auto& rider = Rider(stick, {0, 0, 0});
            rider.blockMask = 1 << 9;
            walker = &rider;
        }
        platform.joystick = {0, 1};
        Frames(4 * 60, kFrame);
        EXPECT_NEAR(walker->transform().position().z, 5.6f - c.reach, 0.2f) << "it walked through the trough";
        platform.joystick = {0, 0};
        engine.Destroy(walker->gameObject());
        engine.Destroy(trough);
        Frames(1, kFrame);
    }
}

TEST_F(HorseKitTest, FollowCameraStaysBehindAndAboveTheHill) {
    auto& stick = Stick();
    auto& horse = Horse(stick, {0, 0, 18});
    auto& camera = Camera(horse.gameObject());
    GameObject& cameraObject = camera.gameObject();
    camera.height = 0.5f;
    Frames(1, kFrame);
    EXPECT_NEAR(cameraObject.transform().position().z, 18 - camera.distance, 1e-3f);
    EXPECT_GT(glm::dot(cameraObject.transform().forward(), glm::vec3(0, 0, 1)), 0.9f);

    // Turned round to face down the slope, the camera's resting place is on the hill.
    horse.transform().SetEulerAngles({0, 180, 0});
    Frames(5 * 60, kFrame);
    const glm::vec3 p = cameraObject.transform().position();
    EXPECT_GT(p.z, 20);
    EXPECT_GE(p.y, 5 + camera.clearance - 1e-3f);
}

// Something solid between the camera and its target pulls the camera in to the near side of
// it: a horse behind the rider on foot, a rival overtaking; triggers, the target's own horse and
// its cart never do, and once the way is clear the camera goes back to its place.
TEST_F(HorseKitTest, FollowCameraKeepsOutOfHorsesInItsWay) {
    auto& stick = Stick();
    auto& rider = Rider(stick, {0, 0, 10});
    auto& camera = Camera(rider.gameObject());
    GameObject& cameraObject = camera.gameObject();
    camera.height = 1;  // level with a horse's back, where one passing would meet the camera
    constexpr glm::vec3 kHorseBox{1.4f, 2.2f, 2.8f}, kPost{0.3f, 2.2f, 0.3f};
    auto solid = [&](const char* name, glm::vec3 at, bool trigger, glm::vec3 size) -> GameObject& {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetCenter({0, size.y / 2, 0});
        box.SetTrigger(trigger);
        return o;
    };
    struct Case {
        const char* what;
        glm::vec3 at;
        bool trigger, pullsIn;
        glm::vec3 size = kHorseBox;
    } cases[] = {
        {"a horse just behind the rider", {0, 0, 6}, false, true},
        {"a horse where the camera rests", {0, 0, 10 - camera.distance}, false, true},
        {"a pick-up's trigger", {0, 0, 6}, true, false},
        {"a horse off to the side", {6, 0, 5}, false, false},
        // A post crossing the line of sight as the rider passes it does not jerk the camera in.
        {"a post just behind the rider", {0, 0, 6}, false, false, kPost},
        {"a post where the camera rests", {0, 0, 10 - camera.distance}, false, true, kPost},
    };
    for (const Case& c : cases) {
        GameObject& o = solid(c.what, c.at, c.trigger, c.size);
        camera.Snap();
        const glm::vec3 p = cameraObject.transform().position();
        const Aabb box = o.GetComponent<BoxCollider>()->WorldBounds();
        const bool inside = p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y &&
                            p.z > box.min.z && p.z < box.max.z;
        EXPECT_FALSE(inside && !c.trigger) << c.what << ": the camera is inside it";
        if (c.pullsIn)
            EXPECT_GT(p.z, box.max.z) << c.what << ": the camera stays on the rider's side of it";
        else
            EXPECT_NEAR(p.z, 10 - camera.distance, 1e-3f) << c.what;
        engine.Destroy(o);
        Frames(1, kFrame);
    }

    // A rival overtakes through the camera's place: the camera keeps out of it, frame by frame.
    GameObject& rival = solid("Rival", {0, 0, 10 - camera.distance - 4}, false, kHorseBox);
    for (int i = 0; i < 90; ++i) {
        rival.transform().SetPosition(rival.transform().position() + glm::vec3(0, 0, 0.1f));
        Frames(1, kFrame);
        const glm::vec3 p = cameraObject.transform().position();
        const Aabb box = rival.GetComponent<BoxCollider>()->WorldBounds();
        ASSERT_FALSE(p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y && p.z > box.min.z &&
                     p.z < box.max.z)
            << "frame " << i;
    }
    // Mounted, the camera looks past the horse it follows and its rider.
    auto& horse = Horse(stick, {0, 0, 30});
    horse.gameObject().AddComponent<BoxCollider>().SetSize({1.4f, 2.2f, 2.8f});
    camera.target = ObjectRef(&horse.gameObject());
    camera.Snap();
    EXPECT_NEAR(cameraObject.transform().position().z, 30 - camera.distance, 1e-3f);
}

// Behind a draft horse the camera keeps its distance from the cart's back, not the horse's, so
// the cart never sits where the route arrow hangs in front of the camera.
TEST_F(HorseKitTest, FollowCameraStandsBackForAHitchedCart) {
    auto& stick = Stick();
    auto& horse = Horse(stick, {0, 0, 10});
    GameObject& cart = engine.CreateObject("Cart");
    auto& hitch = cart.AddComponent<CartHitch>();
    hitch.horse = ObjectRef(&horse.gameObject());
    hitch.length = 3;
    auto& other = Horse(stick, {20, 0, 10});
    auto& camera = Camera(horse.gameObject());
    GameObject& cameraObject = camera.gameObject();
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(camera.Reach(), camera.distance + 4.5f);
    EXPECT_NEAR(cameraObject.transform().position().z, 10 - camera.Reach(), 1e-3f);
    // Another horse, or the cart put away, and the distance is the plain one again.
    camera.target = ObjectRef(&other.gameObject());
    camera.Snap();
    EXPECT_FLOAT_EQ(camera.Reach(), camera.distance);
    camera.target = ObjectRef(&horse.gameObject());
    camera.Snap();
    cart.SetActive(false);
    EXPECT_FLOAT_EQ(camera.Reach(), camera.distance);
}

// The player's camera sensitivity sets how much of the way back behind the target the camera
// comes in a frame: more at a higher setting, and never past its resting place.
TEST_F(HorseKitTest, CameraSensitivityScalesHowFastTheCameraCatchesUp) {
    GameObject& target = engine.CreateObject("Target");
    auto& camera = Camera(target);
    GameObject& cameraObject = camera.gameObject();
    Frames(1, kFrame);
    float last = 0;
    for (double sensitivity : {0.25, 1.0, 2.5}) {
        engine.cameraSensitivity = sensitivity;
        target.transform().SetPosition({0, 0, 0});
        camera.Snap();
        target.transform().SetPosition({0, 0, 10});
        Frames(1, kFrame);
        const float came = cameraObject.transform().position().z - (0 - camera.distance);
        EXPECT_GT(came, last) << "at sensitivity " << sensitivity;
        EXPECT_LT(came, 10) << "at sensitivity " << sensitivity;
        last = came;
    }
}

// A draft horse cannot fly: its canvas puts Up and Down away, and a horse that can brings
// back the ones it put away (not one the scene hid itself).
TEST_F(HorseKitTest, ClimbAndDescendButtonsGoWithAHorseThatCannotFly) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    GameObject& canvas = engine.CreateObject("ControlCanvas");
    canvas.AddComponent<Canvas>();
    auto& controls = canvas.AddComponent<RideControls>();
    // The last argument sets whether the scene shows the button from the start. Down begins
    // hidden, which lets the test tell buttons the controls put away from those that were already
    // hidden.
    auto button = [&](const char* name, const char* call, bool shown) -> GameObject& {
        GameObject& o = engine.CreateObject(name, &canvas);
        o.AddComponent<RectTransform>();
        o.AddComponent<Image>();
        Binding b;
        b.call = call;
        o.AddComponent<Button>().onClick.push_back(b);
        o.SetActive(shown);
        return o;
    };
    GameObject& up = button("BtnUp", "RideControls.Up", true);
    GameObject& down = button("BtnDown", "RideControls.Down", false);
    GameObject& jump = button("BtnJump", "RideControls.Jump", true);
    Frames(1, kFrame);
    EXPECT_TRUE(up.activeSelf()) << "no horse ridden yet";
    // Until a horse is set the controls leave the buttons alone; from here on canFly decides, and
    // each change is picked up on the next frame.
    controls.horse = &horse;
    horse.canFly = false;
    Frames(1, kFrame);
    EXPECT_FALSE(up.activeSelf());
    EXPECT_FALSE(down.activeSelf());
    EXPECT_TRUE(jump.activeSelf());
    horse.canFly = true;
    Frames(1, kFrame);
    EXPECT_TRUE(up.activeSelf());
    EXPECT_FALSE(down.activeSelf()) << "hidden by the scene, it stays hidden";
    EXPECT_TRUE(jump.activeSelf());
}

TEST_F(HorseKitTest, CartTrailsOnItsHitchAndSeatedFigureSits) {
    auto& stick = Stick();
    auto& horse = Horse(stick);
    horse.mounted = true;
    GameObject& cart = engine.CreateObject("Cart");
    auto& hitch = cart.AddComponent<CartHitch>();
    hitch.horse = ObjectRef(&horse.gameObject());
    Frames(1, kFrame);
    // After one frame the cart already stands a full hitch length behind the horse, which has not
    // moved from the origin.
    EXPECT_NEAR(cart.transform().position().z, -hitch.length, 1e-3f);
    // Pushing forward and to the side takes the horse round a curve, where a cart that merely
    // copied its movement would end up at the wrong distance or angle.
    platform.joystick = {0.5f, 1};
    Frames(3 * 60, kFrame);
    const glm::vec3 h = horse.transform().position();
    const glm::vec3 c = cart.transform().position();
    // Only x and z are compared, so a difference in height between horse and cart does not count
    // against the hitch length.
    EXPECT_NEAR(glm::distance(glm::vec2(h.x, h.z), glm::vec2(c.x, c.z)), hitch.length, 1e-3f);
    glm::vec3 towards = glm::normalize(glm::vec3(h.x - c.x, 0, h.z - c.z));
    EXPECT_GT(glm::dot(cart.transform().forward(), towards), 0.999f);

    GameObject& figure = engine.CreateObject("Figure");
    auto& animator = figure.AddComponent<Animator>();
    animator.states = {{"R_Idle", 1, true, {}}, {"R_Sit", 1, true, {}}};
    // Qualified because the fixture's own Rider function hides the class name here.
    auto& seated = figure.AddComponent<quill::Rider>();
    seated.animator = &animator;
    // The pose follows the enabled flag: off plays the sitting state and on the idle one, both
    // without a frame in between.
    seated.SetEnabled(false);
    EXPECT_EQ(animator.state(), "R_Sit");
    seated.SetEnabled(true);
    EXPECT_EQ(animator.state(), "R_Idle");
}

}  // namespace
}  // namespace quill::test
