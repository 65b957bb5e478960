// A horse's sounds: hooves in the rhythm of its gait once per stride of the legs, by the ground
// under it; wings and wind in flight; a thud or a splash on landing.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/HorseSounds.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Terrain.h"

namespace quill::test {
namespace {

// Moves a horse over a small flat map and checks which clips it plays, in which frame and how
// loud; one test asks the terrain directly for its surface. The locomotion component is switched
// off, so the horse's position and its flying and grounded flags, written by the tests, are the
// input. The output is read from the engine's trace, which gathers audio entries until it is
// cleared. The order is therefore to place the horse, step the engine, clear the trace, then move
// and count.
constexpr double kFrame = 1.0 / 60;

class HorseSoundsTest : public EngineTest {
protected:
    HorseSoundsTest() {
        GameObject& world = engine.CreateObject("World");
        world.SetLayer(8);
        terrain = &world.AddComponent<Terrain>();
        terrain->hills = 0;
        // The points are the road's centre line and 6 is its full width, so along x = 0 it reaches
        // 3 m to either side.
        terrain->roads.push_back({{{0, 0, -100}, {0, 0, 100}}, 6, "road"});
        terrain->roads.push_back({{{-100, 0, 60}, {-40, 0, 60}}, 6, "flat"});
        terrain->ponds.push_back({{40, 0, 0}, 6});
        // A second kind of pond, given by a child object's mesh shape instead of an entry in the
        // terrain's list. It is made before Rebuild, like the roads and the listed pond.
        GameObject& pond = engine.CreateObject("Pond", &world);
        pond.transform().SetPosition({-40, 0, -40});
        pond.AddComponent<MeshRenderer>().shape = "pond";
        terrain->Rebuild();
        horse = &engine.CreateObject("Horse");
        loco = &horse->AddComponent<HorseLocomotion>();
        // The test moves the horse and sets its flags itself.
        loco->SetEnabled(false);
        sounds = &horse->AddComponent<HorseSounds>();
        Frames(1, kFrame);
    }

    // Moves the horse at `speed` along `direction` for `seconds`; the clips it played, each
    // with the frame it played in.
    std::vector<std::pair<std::string, int>> Ride(glm::vec3 from, glm::vec3 direction, float speed, double seconds) {
        // The jump to the start is stepped through before the trace is cleared, so a sound it sets
        // off is not counted as part of the ride.
        horse->transform().SetPosition(from);
        Frames(2, kFrame);
        trace.clear();
        std::vector<std::pair<std::string, int>> played;
        const int frames = int(seconds / kFrame);
        for (int f = 0; f < frames; ++f) {
            horse->transform().SetPosition(horse->transform().position() + direction * float(speed * kFrame));
            engine.Step(kFrame);
            for (const auto& a : TraceOf("audio")) played.push_back({a["clip"].get<std::string>(), f});
            // Cleared after each step so that a clip is collected once, with the frame it began
            // in.
            trace.clear();
        }
        return played;
    }

    Terrain* terrain = nullptr;
    GameObject* horse = nullptr;
    HorseLocomotion* loco = nullptr;
    HorseSounds* sounds = nullptr;
};

TEST_F(HorseSoundsTest, TheGroundUnderAPointIsGrassRoadOrWater) {
    struct Case {
        float x, z;
        GroundSurface surface;
    };
    // Points sit just either side of an edge: with a half width of 3 the road holds x = 2.9 but
    // not 3.1, and the pond of radius 6 round (40, 0) holds z = 5.9 but not 6.1. The point (-40,
    // -38) lies 2 m from the middle of the mesh pond.
    const Case cases[] = {
        {0, 0, GroundSurface::Road},      {2.9f, 50, GroundSurface::Road},  {3.1f, 50, GroundSurface::Grass},
        {-70, 60, GroundSurface::Road},   {40, 5.9f, GroundSurface::Water}, {40, 6.1f, GroundSurface::Grass},
        {-40, -38, GroundSurface::Water}, {20, 20, GroundSurface::Grass},
    };
    for (const Case& c : cases) EXPECT_EQ(terrain->SurfaceAt(c.x, c.z), c.surface) << c.x << ", " << c.z;
}

TEST_F(HorseSoundsTest, HoovesStrikeTheGaitsBeatsOncePerStrideOfItsLegs) {
    struct Case {
        Gait gait;
        float speed;
        std::size_t beats;
        float evenness;  // the longest gap between hooves over the shortest, at least (or at most, for the walk)
    };
    const Case cases[] = {
        {Gait::Walk, 1.6f, 4, 1.2f},
        {Gait::Canter, 5.5f, 3, 2.5f},
        {Gait::Gallop, 10, 4, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.gait));
        ASSERT_EQ(GaitFor("horse", "", c.speed), c.gait);
        const double seconds = 6;
        // At x = 20 the path stays clear of road and ponds, even for the gallop's 60 m from z =
        // -50 to 10, so each hoof on it should be the grass clip.
        auto played = Ride({20, 0, -50}, {0, 0, 1}, c.speed, seconds);
        std::erase_if(played, [](const auto& p) { return p.first != "hoof_grass"; });
        // Distance ridden over the length of one stride; the walk covers 1.6 * 6 = 9.6 m. Strides
        // times beats is the number of hooves expected.
        const float strides = c.speed * float(seconds) / StrideLength("horse", c.gait);
        // The speed settles over the first few frames, so allow a beat either way.
        EXPECT_NEAR(double(played.size()), strides * float(c.beats), double(c.beats) + 1);
        std::vector<int> gaps;
        for (std::size_t i = 1; i < played.size(); ++i) gaps.push_back(played[i].second - played[i - 1].second);
        // Two hooves in the same frame leave a gap of 0, which would make the ratio below divide
        // by zero.
        std::erase_if(gaps, [](int g) { return g <= 0; });
        // More than four gaps are needed because the first four are erased next, and the minimum
        // and maximum are dereferenced, so at least one has to remain.
        ASSERT_GT(gaps.size(), 4u);
        // Past the first stride, while the speed settles.
        gaps.erase(gaps.begin(), gaps.begin() + 4);
        const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
        const float ratio = float(*longest) / float(*shortest);
        if (c.gait == Gait::Walk)
            EXPECT_LE(ratio, c.evenness) << "four even beats";
        else
            EXPECT_GE(ratio, c.evenness) << "beats, then a pause";
    }
}

TEST_F(HorseSoundsTest, TheGroundPicksTheHoofAndWadingInSplashes) {
    struct Case {
        const char* what;
        glm::vec3 from;
        const char* hoof;
        bool splash;
    };
    const Case cases[] = {
        {"along the road", {0, 0, -20}, "hoof_road", false},
        {"beside it", {20, 0, -20}, "hoof_grass", false},
        {"into the pond", {40, 0, -12}, "hoof_water", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three seconds at 4 m/s is 12 m. The pond ride goes from z = -12 over the edge at z = -6
        // to the middle, so it enters the water once and does not leave it, hence a single splash.
        const auto played = Ride(c.from, {0, 0, 1}, 4, 3);
        const auto count = [&](const std::string& clip) {
            return std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.first == clip; });
        };
        EXPECT_GE(count(c.hoof), 5);
        // The pond ride is left out of this check because its first 6 m are on grass.
        for (const char* other : {"hoof_road", "hoof_grass"})
            if (std::string(other) != c.hoof && !c.splash) {
                EXPECT_EQ(count(other), 0) << other;
            }
        EXPECT_EQ(count("splash"), c.splash ? 1 : 0);
    }
}

TEST_F(HorseSoundsTest, AHorseFarFromTheFollowCameraSoundsFurtherOff) {
    GameObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<FollowCamera>().SetEnabled(false);  // stays where the test puts it
    // The fixture has already stepped a frame without a camera in the scene, so Start is called
    // again now that there is one.
    sounds->Start();
    struct Case {
        float distance, loudness;  // of the same hooves at the camera
    };
    // The loudness fits 15 over the distance, held between 0.15 and 1: 30 m gives 0.5, 60 m gives
    // 0.25, and 500 m rests on the floor of 0.15.
    const Case cases[] = {{0, 1}, {10, 1}, {30, 0.5f}, {60, 0.25f}, {500, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        camera.transform().SetPosition({20 + c.distance, 0, 0});
        horse->transform().SetPosition({20, 0, -2});
        engine.Step(kFrame);
        trace.clear();
        // The loudest entry of the 90 frames is compared, as the hooves of a walk need not be
        // equally loud. At 30 m it should be 0.45 * 0.5 = 0.225.
        float loudest = 0;
        for (int f = 0; f < 90; ++f) {
            horse->transform().SetPosition(horse->transform().position() + glm::vec3(0, 0, 1.6f * kFrame));
            // The camera moves along with the horse, always to its side, so the distance stays
            // that of the case.
            camera.transform().SetPosition(horse->transform().position() + glm::vec3(c.distance, 0, 0));
            engine.Step(kFrame);
        }
        for (const auto& a : TraceOf("audio")) loudest = std::max(loudest, a["volume"].get<float>());
        EXPECT_NEAR(loudest, 0.45f * c.loudness, 1e-3f) << "the leading hoof of a walk";
    }
}

TEST_F(HorseSoundsTest, FlightBeatsItsWingsInTheWindAndLandingThuds) {
    horse->transform().SetPosition({20, 0, 0});
    Frames(2, kFrame);
    trace.clear();
    // Counts over everything since the last clear, so the totals run on through the whole flight
    // and the level part is found by subtracting the climb.
    const auto count = [&](const std::string& clip) {
        const auto all = TraceOf("audio");
        return std::count_if(all.begin(), all.end(), [&](const auto& a) { return a["clip"] == clip; });
    };
    loco->flying = true;
    loco->grounded = false;
    // Two seconds climbing, two level.
    for (int f = 0; f < 120; ++f) {
        horse->transform().SetPosition(horse->transform().position() + glm::vec3(0, 2 * kFrame, 0));
        engine.Step(kFrame);
    }
    const auto climbing = count("wing");
    Frames(120, kFrame);
    const auto level = count("wing") - climbing;
    EXPECT_EQ(count("wind"), 1) << "one loop for the whole flight";
    EXPECT_GE(climbing, 6);
    EXPECT_LT(level, climbing) << "climbing beats faster";
    EXPECT_EQ(count("hoof_grass"), 0);

    std::vector<std::string> stopped;
    AudioSource::stopOutput = [&](const std::string& clip, std::uint64_t) { stopped.push_back(clip); };
    // Flying ends before grounded is set, which keeps the two sounds apart: the wind has to stop
    // while the horse is still in the air, and the thud has to wait for the ground.
    loco->flying = false;
    Frames(30, kFrame);
    EXPECT_EQ(stopped, std::vector<std::string>{"wind"}) << "the wind stops as it comes down";
    EXPECT_EQ(count("land"), 0);
    loco->grounded = true;
    Frames(2, kFrame);
    EXPECT_EQ(count("land"), 1);
    // The hook is static and its lambda refers to the local list, so it must be taken off before
    // the test returns.
    AudioSource::stopOutput = nullptr;
}

}  // namespace
}  // namespace quill::test
