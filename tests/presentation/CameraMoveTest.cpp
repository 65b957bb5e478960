/*
 * Steps a scripted camera flight frame by frame and checks where the camera is, what it faces and
 * which objects are switched on. The fixture wires one CameraMove to its cameras, waypoints,
 * buggy, player and mount button; the tests then place waypoints, call StartCamera and advance
 * time with Frames. Frame lengths and time scale are chosen so that expected positions are plain
 * products of speed and time. A parameterised suite on the same fixture pins the distance at which
 * each leg ends.
 */
#include "presentation/CameraMove.h"

#include <gtest/gtest.h>

#include "platform/media/Camera.h"
#include "platform/ui/Ui.h"
#include "presentation/PresentationFixture.h"

namespace quill::presentation_test {
namespace {

class CameraMoveTest : public PresentationTest {
protected:
    // The flyer, passenger and mount start inactive, so finding them active later shows that the
    // flight switched them on. Buggy and player stand in clearly different directions: from (0, 6,
    // 10) one lies along (0, -6, 40) and the other along (-30, -6, 50), so a direction check can
    // tell which one the camera faces.
    CameraMoveTest() {
        oldCamera.AddComponent<Camera>();
        flyer.AddComponent<Camera>();
        flyer.SetActive(false);
        passenger.SetActive(false);
        mount.AddComponent<Button>();
        mount.SetActive(false);
        buggy.transform().SetPosition({0, 0, 50});
        player.transform().SetPosition({-30, 0, 60});
        move.buggyCamera = &oldCamera;
        move.newCamera = &flyer;
        move.passenger = &passenger;
        move.target = &first;
        move.target_1 = &second;
        move.target_2 = &third;
        move.buggy = &buggy;
        move.player = &player;
        move.btnMount = mount.GetComponent<Button>();
    }

    glm::vec3 CameraAt() const { return flyer.transform().position(); }
    static glm::vec3 Direction(glm::vec3 from, glm::vec3 to) { return glm::normalize(to - from); }

    // These initialisers run before the constructor body above, in the order written here, which
    // is why the body can already use the objects.
    GameObject& oldCamera = engine.CreateObject("BuggyCamera");
    GameObject& flyer = engine.CreateObject("NewCamera");
    GameObject& passenger = engine.CreateObject("Passenger");
    GameObject& first = engine.CreateObject("Target");
    GameObject& second = engine.CreateObject("Target1");
    GameObject& third = engine.CreateObject("Target2");
    GameObject& buggy = engine.CreateObject("Buggy");
    GameObject& player = engine.CreateObject("Player");
    GameObject& mount = engine.CreateObject("Mount");
    CameraMove& move = engine.CreateObject("Flight").AddComponent<CameraMove>();
};

TEST_F(CameraMoveTest, NothingMovesBeforeStartCamera) {
    // With the waypoint 10 units away, a flight that began too early would carry the camera off
    // the origin.
    first.transform().SetPosition({0, 0, 10});
    Frames(30);
    EXPECT_TRUE(oldCamera.activeSelf());
    EXPECT_FALSE(flyer.activeSelf());
    EXPECT_FALSE(passenger.activeSelf());
    EXPECT_TRUE(VecNear(CameraAt(), {0, 0, 0}));
    EXPECT_EQ(move.index, 0);
}

TEST_F(CameraMoveTest, FliesThreeLegsAtTwentySixtyAndFiftyThenOffersMount) {
    first.transform().SetPosition({0, 0, 10});
    second.transform().SetPosition({0, 30, 10});
    third.transform().SetPosition({-25, 30, 10});
    move.StartCamera();
    EXPECT_FALSE(oldCamera.activeSelf());
    EXPECT_TRUE(flyer.activeSelf());
    EXPECT_FALSE(passenger.activeSelf());

    // First leg, half speed in scaled time: 20 units a second, looking at the buggy.
    engine.SetTimeScale(0.5);
    // 20 units a second for 0.1 s at half scale is 1 unit. dist then reads 9, the distance left
    // after the step, not the 10 before it.
    Frames(1, 0.1);
    // StartCamera left the passenger hidden; the first frame of flight shows it.
    EXPECT_TRUE(passenger.activeSelf());
    EXPECT_TRUE(VecNear(CameraAt(), {0, 0, 1}));
    EXPECT_NEAR(move.dist, 9, 1e-4);
    EXPECT_TRUE(VecNear(flyer.transform().forward(), Direction(CameraAt(), buggy.transform().position())));
    engine.SetTimeScale(1);
    Frames(1, 0.45);  // arrives: never past the waypoint
    EXPECT_TRUE(VecNear(CameraAt(), {0, 0, 10}));
    // Index, speed and target all change in the frame of arrival, so the next frame already flies
    // the new leg at its own speed.
    EXPECT_EQ(move.index, 1);
    EXPECT_EQ(move.speed, 60);
    EXPECT_EQ(move.target, ObjectRef(&second));

    // Second leg: 60 units a second, still looking at the buggy.
    Frames(1, 0.1);
    EXPECT_TRUE(VecNear(CameraAt(), {0, 6, 10}));
    EXPECT_TRUE(VecNear(flyer.transform().forward(), Direction(CameraAt(), buggy.transform().position())));
    // One second at 60 would cover 60 units while only 24 remain, so the step must be cut short at
    // the waypoint. The third leg's first position, still at height 30, depends on that.
    Frames(1, 1);
    EXPECT_EQ(move.index, 2);
    EXPECT_EQ(move.speed, 50);
    EXPECT_EQ(move.cameraLookAtTarget, 1);
    EXPECT_FALSE(mount.activeSelf());

    // Third leg: 50 units a second, looking at the player.
    Frames(1, 0.1);
    EXPECT_TRUE(VecNear(CameraAt(), {-5, 30, 10}));
    EXPECT_TRUE(VecNear(flyer.transform().forward(), Direction(CameraAt(), player.transform().position())));
    Frames(1, 1);
    EXPECT_EQ(move.index, 3);
    EXPECT_TRUE(mount.activeSelf());

    // Finished: the camera stays put, still looking at the player, even if things move.
    buggy.transform().SetPosition({100, 0, 0});
    // A camera still following its last waypoint would be drawn to the origin here, and one still
    // facing the buggy would turn.
    third.transform().SetPosition({0, 0, 0});
    Frames(20);
    EXPECT_TRUE(VecNear(CameraAt(), {-25, 30, 10}));
    EXPECT_TRUE(VecNear(flyer.transform().forward(), Direction(CameraAt(), player.transform().position())));
    EXPECT_TRUE(mount.activeSelf());
}

// One leg to judge: index picks the leg, distance is how far its waypoint lies from the camera,
// and indexAfter is the index expected one frame later.
struct ThresholdCase {
    const char* name;
    int index;
    float distance;
    int indexAfter;
    friend void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }
};

// The first leg ends at 0.1 or less, the other two only below 0.1. The limit has to be compared as
// a float: 0.1f widened to double is slightly more than 0.1, so the exact case of the first leg
// would fail against a double.
const std::vector<ThresholdCase> kThresholdCases = {
    {"FirstLegEndsAtExactlyATenth", 0, 0.1f, 1}, {"FirstLegWithinATenth", 0, 0.05f, 1},
    {"FirstLegJustOutside", 0, 0.1001f, 0},      {"SecondLegNotAtExactlyATenth", 1, 0.1f, 1},
    {"SecondLegBelowATenth", 1, 0.0999f, 2},     {"ThirdLegNotAtExactlyATenth", 2, 0.1f, 2},
    {"ThirdLegBelowATenth", 2, 0.0999f, 3},
};

class CameraMoveThreshold : public CameraMoveTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(CameraMoveThreshold, LegEndsByItsOwnComparison) {
    const ThresholdCase& c = GetParam();
    GameObject* waypoints[] = {&first, &second, &third};
    waypoints[c.index]->transform().SetPosition({0, 0, c.distance});
    // Index and target are set by hand to enter the flight at a later leg, which works because
    // StartCamera leaves both as they are.
    move.index = c.index;
    move.target = waypoints[c.index];
    move.StartCamera();
    // Time stands still, so the camera holds its distance while the leg is judged.
    engine.SetTimeScale(0);
    Frames(1);
    // The comparison is exact and stops the test on failure, since the index says nothing about
    // the threshold if the distance is off.
    ASSERT_EQ(move.dist, c.distance);
    EXPECT_EQ(move.index, c.indexAfter);
    EXPECT_EQ(mount.activeSelf(), c.indexAfter == 3);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CameraMoveThreshold, ::testing::ValuesIn(kThresholdCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a new camera the old one is still switched off, but the passenger stays hidden, and five
// frames leave a single log entry, so the message is not repeated each frame.
TEST_F(CameraMoveTest, MissingCameraIsReportedAndNothingFlies) {
    move.newCamera = nullptr;
    move.StartCamera();
    Frames(5);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "CameraMove: /Flight has no camera or first waypoint to fly to");
    EXPECT_FALSE(oldCamera.activeSelf());
    EXPECT_FALSE(passenger.activeSelf());
}

}  // namespace
}  // namespace quill::presentation_test
