/*
 * Vehicles are driven along lanes of points by a controller on their parent object, and the
 * distance covered is checked after whole frames. Objects are built dormant and woken through the
 * root, so a lane is complete before its vehicle first moves.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/kits/traffic/RoadTrafficController.h"
#include "platform/kits/traffic/TrafficVehicle.h"

namespace quill::test {
namespace {

class TrafficKit : public EngineTest {};

TEST_F(TrafficKit, VehiclesDriveTheirLanesOnlyWhileTheControllerIsOn) {
    GameObject& root = engine.CreateDormant("RoadTraffic", nullptr);
    auto& controller = root.AddComponent<RoadTrafficController>();
    GameObject& a = engine.CreateDormant("A", &root);
    GameObject& b = engine.CreateDormant("B", &root);
    b.transform().SetPosition({10, 0, 0});
    GameObject& car = engine.CreateDormant("Cart", &root);
    auto& vehicle = car.AddComponent<TrafficVehicle>();
    // The lane starts with B, so the car at the origin first heads for index 0. After the turn at
    // B, nextPoint is 1, which is A.
    vehicle.lane = {&b, &a};
    vehicle.speed = 4;
    engine.Wake(root);
    Frames(4, 0.25);  // 1 s: 4 units toward B
    EXPECT_TRUE(Near(car.transform().position(), {4, 0, 0}));
    controller.SetEnabled(false);
    Frames(8, 0.25);
    EXPECT_TRUE(Near(car.transform().position(), {4, 0, 0}));
    controller.SetEnabled(true);
    // 2.5 s more: on to B at 10, then back 4 units toward A.
    Frames(10, 0.25);
    EXPECT_TRUE(Near(car.transform().position(), {6, 0, 0}));
    EXPECT_EQ(vehicle.nextPoint, 1);
}

TEST_F(TrafficKit, ALaneWhosePointsCoincideNeverStallsTheFrame) {
    GameObject& root = engine.CreateDormant("RoadTraffic", nullptr);
    root.AddComponent<RoadTrafficController>();
    GameObject& p = engine.CreateDormant("P", &root);
    GameObject& car = engine.CreateDormant("Cart", &root);
    auto& vehicle = car.AddComponent<TrafficVehicle>();
    // Each hop has length zero and uses up none of the frame's travel, so the search for the next
    // point must be bounded or Frames would not return.
    vehicle.lane = {&p, &p, &p};
    engine.Wake(root);
    Frames(4, 0.25);
    EXPECT_TRUE(Near(car.transform().position(), {0, 0, 0}));
}

}  // namespace
}  // namespace quill::test
