// The onboarding ride's motion: speeds, arrival, the final fly button at the third waypoint,
// a flight started while an earlier step still moves, time scale 0, and a horse that stands
// on its waypoint.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "frontend/onBord.h"
#include "platform/EngineFixture.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"

namespace quill::test {
namespace {

// Sets up a horse, four waypoints, two hidden buttons and a hidden loading panel under one dormant
// root, then wakes it for the ride to run. Tests press the ride's buttons by calling its handlers,
// step quarter-second frames and compare the horse's z with speed times time. The waypoints lie on
// the z axis, so the distance of a leg is the difference of two z values.
class onBordTest : public EngineTest {
protected:
    onBord& Ride(glm::vec3 w1 = {0, 0, 10}, glm::vec3 w2 = {0, 0, 40}, glm::vec3 w3 = {0, 0, 50},
                 glm::vec3 w4 = {0, 0, 80}) {
        GameObject& root = engine.CreateDormant("Tutorial", nullptr);
        auto& ride = root.AddComponent<onBord>();
        horse = &engine.CreateDormant("Horse", &root);
        ride.horse = horse;
        ride.horseBody = horse;
        int i = 0;
        // The conditional chain yields the field itself rather than its value, so one assignment
        // fills the waypoint field that matches the count.
        for (glm::vec3 p : {w1, w2, w3, w4}) {
            GameObject& w = engine.CreateDormant("W" + std::to_string(++i), &root);
            w.transform().SetPosition(p);
            (i == 1   ? ride.lootAtTarget_1
             : i == 2 ? ride.lootAtTarget_2
             : i == 3 ? ride.lootAtTarget_3
                      : ride.lootAtTarget_4) = &w;
        }
        // The buttons start inactive, so a test that finds one active knows that the ride showed
        // it.
        auto makeButton = [&](const char* name) {
            GameObject& b = engine.CreateDormant(name, &root);
            b.SetActive(false);
            return &b.AddComponent<Button>();
        };
        ride.btnSpeed = makeButton("Speed");
        ride.btnFly_2 = makeButton("Fly_2");
        loading = &engine.CreateDormant("Loading", &root);
        loading->SetActive(false);
        ride.pnlLoading = loading;
        engine.Wake(root);
        // A frame of zero length lets the start hooks run while the horse stays where it is.
        Frames(1, 0);
        return ride;
    }
    float Z() const { return horse->transform().position().z; }

    GameObject* horse = nullptr;
    GameObject* loading = nullptr;
};

TEST_F(onBordTest, StepsRunAtTheirSpeedsAndTheFinalButtonShowsAtTheThirdWaypoint) {
    auto& ride = Ride();
    ride.BTN_Up();
    Frames(4, 0.25);  // 10 units at 10 a second
    EXPECT_NEAR(Z(), 10, 1e-4);
    EXPECT_TRUE(ride.btnSpeed->gameObject().activeSelf());
    Frames(2, 0.25);
    EXPECT_NEAR(Z(), 10, 1e-4) << "it holds at waypoint 1";
    ride.BTN_Speed();
    Frames(2, 0.25);  // 30 units at 30 a second
    // Two frames are 0.5 s, which at 30 a second is 15 units: 10 + 15 = 25.
    EXPECT_NEAR(Z(), 25, 1e-4);
    Frames(2, 0.25);
    EXPECT_NEAR(Z(), 40, 1e-4);
    EXPECT_FALSE(ride.btnFly_2->gameObject().activeSelf());
    Frames(4, 0.25);  // then 10 units at 10 a second
    EXPECT_NEAR(Z(), 50, 1e-4);
    EXPECT_TRUE(ride.btnFly_2->gameObject().activeSelf()) << "the ride would stall here without it";
    ride.BTN_Fly_2();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 1);
    EXPECT_FALSE(ride.btnFly_2->gameObject().activeSelf());
    // Twelve frames are 3 s, enough for the last 30 units even at 10 a second.
    Frames(12, 0.25);
    EXPECT_NEAR(Z(), 80, 1e-4);
    EXPECT_TRUE(loading->activeSelf());
}

TEST_F(onBordTest, AFlightStartedDuringTheFastStepRunsAtItsSpeedAndEndsTheRide) {
    auto& ride = Ride({0, 0, 0.05f}, {0, 0, 30}, {0, 0, 35}, {0, 0, 60});
    ride.BTN_Up();
    Frames(1, 0.25);
    EXPECT_TRUE(ride.btnSpeed->gameObject().activeSelf()) << "a waypoint within 0.1 is reached at once";
    ride.BTN_Speed();
    ride.BTN_Fly_2();
    Frames(1, 0.25);  // both moves in one frame at 30 a second
    // Each move covers 30 x 0.25 = 7.5 units, so two in one frame carry the horse from 0.05 to
    // 15.05.
    EXPECT_NEAR(Z(), 15.05f, 1e-3);
    Frames(20, 0.25);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_NEAR(Z(), 60, 1e-3);
}

TEST_F(onBordTest, NothingMovesAtTimeScaleZeroAndFacingStaysFinite) {
    // Waypoint 1 lies at the origin, where the horse already stands, so the direction to it has no
    // length.
    auto& ride = Ride({0, 0, 0}, {0, 0, 20});
    engine.SetTimeScale(0);
    ride.BTN_Up();
    ride.BTN_Speed();
    // At 30 a second these 2.5 s would carry the horse 75 units if the ride used unscaled time.
    Frames(10, 0.25);
    EXPECT_NEAR(Z(), 0, 1e-6);
    engine.SetTimeScale(1);
    // The horse stands on waypoint 1, and later exactly on each waypoint it faces.
    horse->transform().SetPosition({0, 0, 20});
    Frames(3, 0.25);
    // Dividing a zero direction by its length gives NaN, which would show up in the rotation's
    // components.
    const glm::quat q = horse->transform().rotation();
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
}

}  // namespace
}  // namespace quill::test
