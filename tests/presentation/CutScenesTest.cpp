/*
 * Runs the cut-scene components against a small level setup and checks their motion, stage index
 * and what they switch on when they finish. The shared fixture builds a GameManager with one
 * level, an instruction panel and a phone call panel; the camera flights end by showing one of
 * these, depending on the level's flags. Tests place points, attach a component, step a fixed
 * number of frames and compare the result with speed times time. The later tests cover a closing
 * orbit, a walker sent from waypoint to waypoint, a timed opening and the fade handlers.
 */
#include <gtest/gtest.h>

#include "frontend/fadeAnime.h"
#include "platform/physics/Collider.h"
#include "presentation/CutScene.h"
#include "presentation/EndCutScene.h"
#include "presentation/PresentationFixture.h"
#include "presentation/StartCutSceneThird.h"
#include "presentation/Target.h"
#include "taxi/CutSceneCamera.h"
#include "taxi/GameManager.h"
#include "taxi/cutSceneLevel3.h"
#include "taxi/cutSceneRotate.h"

namespace quill::presentation_test {
namespace {

constexpr double kFrame = 1.0 / 60;

// A controller with one level record whose phone call the flights hand over to, and a fade
// panel that only counts how often it was shown.
class CutScenesTest : public PresentationTest {
protected:
    CutScenesTest() {
        // The instance is static and outlives a single test, so it is cleared before a new manager
        // is made.
        GameManager::instance.Reset();
        GameObject& o = engine.CreateObject("GameManager");
        // The object stays inactive until the level record and panels are filled in, so the
        // manager is not switched on with an empty level list.
        o.SetActive(false);
        gm = &o.AddComponent<GameManager>();
        gm->test = true;
        GameObject& objects = engine.CreateObject("Level0");
        GameManager::levelsClass record;
        record.levelObjects = ObjectRef(&objects);
        gm->Level = {record};
        gm->pnlInstruction = ObjectRef(&Hidden("Instruction"));
        gm->pnlPhoneCall = ObjectRef(&Hidden("PhoneCall"));
        o.SetActive(true);
        fade = &Hidden("Fade");
    }
    GameObject& Hidden(const std::string& name) {
        GameObject& o = engine.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    GameObject& Point(const std::string& name, glm::vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    }
    GameManager* gm = nullptr;
    GameObject* fade = nullptr;
};

TEST_F(CutScenesTest, CameraFlightFadesAtEachWaypointJumpsOntoTheThirdAndHandsOver) {
    constexpr double dt = 0.1;  // speed 10: exactly one unit a frame
    GameObject& cam = Point("Camera", {0, 0, 0});
    auto& flight = cam.AddComponent<CutSceneCamera>();
    flight.target = ObjectRef(&Point("A", {0, 0, 0.05f}));  // within 0.1 of the start
    // After the first frame, ten frames of one unit cover 10 of the 10.5 units and leave 0.5; the
    // eleventh arrives.
    flight.target2 = ObjectRef(&Point("B", {10.5f, 0, 0.05f}));
    GameObject& c = Point("C", {5, 5, 5});
    c.transform().SetEulerAngles({0, 90, 0});
    flight.target3 = ObjectRef(&c);
    flight.pnlFade = ObjectRef(fade);
    Frames(1, dt);
    EXPECT_EQ(flight.index, 1) << "the first waypoint is reached on the first frame";
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::vec3(1, 0, 0)), 0.999f) << "turned to the second";
    // Hidden again by hand, so that finding it active later proves the second waypoint showed it
    // too.
    fade->SetActive(false);

    Frames(10, dt);
    EXPECT_NEAR(flight.dist, 0.5f, 1e-4f);
    EXPECT_EQ(flight.index, 1);
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::vec3(1, 0, 0)), 0.999f) << "no turning on the way";
    Frames(1, dt);
    // The index goes from 1 to 3 within one frame: reaching the second waypoint also places the
    // camera on the third, with no flight between them.
    EXPECT_EQ(flight.index, 3);
    EXPECT_TRUE(flight.doneCutscene);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_TRUE(VecNear(cam.transform().position(), {5, 5, 5}));
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::vec3(1, 0, 0)), 0.999f) << "target3's rotation";
    EXPECT_FALSE(gm->pnlPhoneCall->activeSelf());
    EXPECT_TRUE(gm->pnlInstruction->activeSelf()) << "no phone call: the instructions";
    Frames(10, dt);
    EXPECT_TRUE(VecNear(cam.transform().position(), {5, 5, 5})) << "the last stage does nothing";
}

TEST_F(CutScenesTest, LevelThreeFlightCreepsThenHandsOverToThePhoneCall) {
    // Both: the cut scene opens the level and the phone call starts when it hands over.
    gm->Level[0].haveCutScene = true;
    gm->Level[0].havePhoneCall = true;
    GameObject& cam = Point("Camera", {0, 0, 0});
    auto& flight = cam.AddComponent<cutSceneLevel3>();
    flight.person = ObjectRef(&Point("Person", {0, 0, -5}));
    // The leg ends within 0.1 of the waypoint, so 1.0 of the 1.1 units must be flown, which takes
    // 10 seconds at 0.1 a second.
    flight.target = ObjectRef(&Point("A", {1.1f, 0, 0}));
    flight.target2 = ObjectRef(&Point("B", {1.1f, 0, 10}));
    flight.pnlFade = ObjectRef(fade);
    Frames(60 * 9, kFrame);
    EXPECT_FALSE(gm->pnlPhoneCall->activeSelf());
    EXPECT_EQ(flight.index, 0) << "0.1 a second: 10 seconds per unit";
    // At about x = 0.9 the person lies along (-0.9, 0, -5), whose dot product with -z is about
    // 0.984. A camera that kept turning towards the person would therefore fail this check.
    EXPECT_GT(glm::dot(cam.transform().forward(), glm::vec3(0, 0, -1)), 0.999f) << "it never turns again";
    // This makes 603 frames, or 10.05 seconds; the three frames beyond 600 keep rounding in the
    // summed steps from deciding the result.
    Frames(63, kFrame);
    EXPECT_EQ(flight.index, 1);
    EXPECT_FLOAT_EQ(flight.speed, 10);
    // The second leg runs at 10 a second, so two seconds are ample for its 10 units.
    Frames(120, kFrame);
    EXPECT_EQ(flight.index, 2);
    EXPECT_TRUE(gm->pnlPhoneCall->activeSelf());
    EXPECT_EQ(gm->PhoneCallIndex(), 1);
}

TEST_F(CutScenesTest, RotatingFlightDriftsThreeSecondsThenRunsItsLegs) {
    GameObject& cam = Point("Camera", {0, 0, 0});
    auto& flight = cam.AddComponent<cutSceneRotate>();
    flight.target = ObjectRef(&Point("A", {0, 0, 2}));
    flight.target2 = ObjectRef(&Point("B", {0, 0, 5}));
    flight.target3 = ObjectRef(&Point("C", {0, 0, 6}));
    flight.target4 = ObjectRef(&Point("D", {0, 0, 7}));
    flight.targetPerson = ObjectRef(&Point("P", {0, 0, 50}));
    flight.targetPerson2 = ObjectRef(&Point("P2", {0, 50, 7}));
    Frames(20, kFrame);  // 1 unit at 3 a second reaches 1.0 from A
    EXPECT_TRUE(flight.rotate);
    const float z = cam.transform().position().z;
    // 150 frames are 2.5 seconds, still inside the three-second drift, so z must hold while x
    // grows to about 2.5.
    Frames(150, kFrame);
    EXPECT_TRUE(flight.rotate);
    EXPECT_NEAR(cam.transform().position().z, z, 0.1f) << "no stepping during the drift";
    EXPECT_NEAR(cam.transform().position().x, 2.5f, 0.05f) << "one unit a second to the right";
    // The drift has now had 190 frames, ten more than its three seconds need. The index is only
    // given a lower bound, as the following legs may already be under way.
    Frames(40, kFrame);
    EXPECT_FALSE(flight.rotate);
    EXPECT_GE(flight.index, 1);
    Frames(5 * 60, kFrame);
    EXPECT_EQ(flight.index, 4);
    EXPECT_TRUE(gm->pnlInstruction->activeSelf());
}

// 80 degrees in four seconds is 20 degrees a second. The test runs for five, so an orbit that did
// not stop would end near 100 degrees.
TEST_F(CutScenesTest, ClosingOrbitStopsAfterFourSecondsAboutEightyDegrees) {
    GameObject& cam = Point("Camera", {10, 0, 0});
    auto& orbit = cam.AddComponent<EndCutScene>();
    orbit.target = ObjectRef(&Point("Centre", {0, 0, 0}));
    Frames(5 * 60, kFrame);
    // The flag reads true even though the orbit is over, so it cannot be taken to mean that the
    // camera is moving.
    EXPECT_TRUE(orbit.rotateCamera);
    const glm::vec3 p = cam.transform().position();
    // The camera starts on the x axis at angle zero, so this is the angle travelled; the check
    // takes its absolute value and accepts either direction.
    const float angle = glm::degrees(std::atan2(-p.z, p.x));
    EXPECT_NEAR(std::abs(angle), 80, 0.5f);
    EXPECT_NEAR(glm::length(p), 10, 1e-3f);
    EXPECT_GT(glm::dot(cam.transform().forward(), -glm::normalize(p)), 0.999f) << "still facing the centre";
}

// The walker heads for the first point, whose trigger carries a Target naming the second, and ends
// at the second with its idle flag set and its animation enabled. The second point has neither
// collider nor Target, so the final stop cannot depend on a trigger there.
TEST_F(CutScenesTest, WalkerFollowsItsWaypointsAndStartsItsAnimationOnArrival) {
    GameObject& walker = Point("Walker", {0, 0, 0});
    walker.SetTag("Animal");
    walker.AddComponent<Rigidbody>();
    walker.AddComponent<BoxCollider>().SetSize({0.5f, 1, 0.5f});
    auto& animation = walker.AddComponent<Animation>();
    // Disabled at the start so that the enabled state at the end shows the arrival switched it on.
    animation.SetEnabled(false);
    auto& walk = walker.AddComponent<Animator>();
    GameObject& director = engine.CreateObject("Director");
    auto& cut = director.AddComponent<CutScene>();
    GameObject& first = Point("First", {0, 0, 4});
    first.AddComponent<BoxCollider>().SetTrigger(true);
    auto& waypoint = first.AddComponent<Target>();
    waypoint.HorseWalk = &walk;
    GameObject& second = Point("Second", {4, 0, 4});
    waypoint.nextTarget = ObjectRef(&second);
    cut.Baggy = ObjectRef(&walker);
    cut.BaggyAnimator = &animation;
    cut.targetPosition = ObjectRef(&first);
    Frames(60 * 4, kFrame);
    EXPECT_TRUE(walk.GetBool("idle"));
    EXPECT_TRUE(cut.isStop);
    EXPECT_TRUE(animation.enabled());
    EXPECT_TRUE(VecNear(walker.transform().position(), {4, 0, 4}, 0.1f)) << "sent on without stopping at the first";
}

TEST_F(CutScenesTest, TimedOpeningAndFadeHandlers) {
    GameObject& opening = engine.CreateObject("Opening");
    auto& third = opening.AddComponent<StartCutSceneThird>();
    GameObject& first = Hidden("FirstInstructions");
    third.FirstInstructions = ObjectRef(&first);
    third.time = 2;
    // 119 frames are about 1.98 seconds and 121 about 2.02, so the two checks bracket the
    // two-second delay with a frame to spare on each side.
    Frames(119, kFrame);
    EXPECT_FALSE(first.activeSelf());
    Frames(2, kFrame);
    EXPECT_TRUE(first.activeSelf());
    // The opening object switches itself off once it has shown the instructions.
    EXPECT_FALSE(opening.activeSelf());

    GameObject& controls = Hidden("Controls");
    // The handler is given no reference to the controls; it reaches them through the manager.
    gm->controlCanves = ObjectRef(&controls);
    GameObject& panel = engine.CreateObject("FadePanel");
    auto& handler = panel.AddComponent<fadeAnime>();
    // endAnime2 only hides the panel, while endAnime also shows the controls. It runs first, while
    // the controls are still hidden, so that the difference can be seen.
    handler.endAnime2();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(controls.activeSelf());
    panel.SetActive(true);
    handler.endAnime();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(controls.activeSelf());
}

}  // namespace
}  // namespace quill::presentation_test
