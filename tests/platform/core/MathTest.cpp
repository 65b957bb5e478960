// The shared math helpers: moving towards, angles, interpolation, looking along a direction
// and damped following.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Math.h"

namespace quill::test {
namespace {

using namespace quill::math;

// The step is a signed limit: from 0 towards 10, a step of 3 gives 3, a step of 30 stops at 10,
// and a step of -2 moves away from the target to -2.
TEST(MathTest, MoveTowardsStepsByAtMostTheLimitAndStopsOnTheTarget) {
    struct Case {
        float current, target, step, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -2, -2},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.step), c.expected);
    // The target is 5 units away (a 3-4-5 triangle), so a step of 2.5 covers half of each axis.
    // The step of 6 in the next check is longer than the way and must land on the target.
    EXPECT_TRUE(Near(MoveTowards(glm::vec3(0), {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(Near(MoveTowards(glm::vec3(0), {3, 4, 0}, 6), {3, 4, 0}));
    // Start and target coincide, so there is no direction to scale; the result must still be the
    // start and not NaN.
    EXPECT_TRUE(Near(MoveTowards(glm::vec3(1), glm::vec3(1), 0), glm::vec3(1)));
}

// The difference is signed and lies above -180 and up to 180, so a half turn comes out as +180
// whichever way it is written. Whole turns drop out: -90 to 630 is 720 degrees, which gives 0.
TEST(MathTest, AnglesTurnTheShortWay) {
    struct Case {
        float from, to, delta;
    };
    const Case cases[] = {
        {0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {720, 45, 45}, {-90, 630, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4) << c.from << " to " << c.to;
    // From 350 the short way to 10 is +20, so a step of 5 goes up to 355 and not down to 345.
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355, 1e-4);
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 50), 10, 1e-4);
    // Half of the +20 turn is added to 350, and the result stays 360 without being wrapped to 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4);
}

TEST(MathTest, InterpolationHoldsItsParameterInRange) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 2), 4);
    EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 9), 1);
    EXPECT_FLOAT_EQ(InverseLerp(3, 3, 3), 0) << "an empty range gives 0, not NaN";
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0);
}

TEST(MathTest, LookRotationFacesTheDirectionAndNeverGivesNaN) {
    const glm::vec3 cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -3, 0}, {0, 0, 0}};
    for (glm::vec3 dir : cases) {
        SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
        const glm::quat q = LookRotation(dir);
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
        EXPECT_NEAR(glm::length(q), 1, 1e-5);
        // A zero direction is expected to look along +Z. It is picked out first because
        // normalizing a vector of zero length divides by zero.
        const glm::vec3 expected = glm::length(dir) > 0 ? glm::normalize(dir) : glm::vec3(0, 0, 1);
        EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), expected, 1e-4f));
        // Directions within about 8 degrees of vertical are left out, since there the turned up
        // axis lies nearly level and its y falls towards 0. For (0, -3, 0), 3 is not below 2.97,
        // so the right axis is checked instead.
        if (std::abs(dir.y) < glm::length(dir) * 0.99f) {
            EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0) << "stays upright";
        } else if (glm::length(dir) > 0) {
            EXPECT_TRUE(Near(q * glm::vec3(1, 0, 0), {1, 0, 0}, 1e-4f)) << "straight up or down keeps its right";
        }
    }
    // The transform's LookAt agrees for an ordinary direction.
    EXPECT_TRUE(SameRotation(LookRotation({1, 0, 1}), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))));
}

TEST(MathTest, SmoothDampArrivesWithoutOvershootingAndKeepsToItsTopSpeed) {
    // Each motion in this test has its own velocity variable, starting at 0 and handed back on
    // every step.
    float x = 0, v = 0;
    float previous = 0;
    for (int i = 0; i < 120; ++i) {
        x = SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, previous) << "never turns back";
        previous = x;
    }
    EXPECT_NEAR(x, 10, 0.01);

    float capped = 0, cv = 0;
    // With the target 100 units off and a short smoothing time, the top speed of 5 is what holds
    // the motion back: 60 steps of 1/60 s allow 5 units, plus a little for rounding.
    for (int i = 0; i < 60; ++i) capped = SmoothDamp(capped, 100, cv, 0.1f, 1.0f / 60, 5);
    EXPECT_LE(capped, 5.0f + 0.01f) << "one second at 5 units a second at most";

    glm::vec3 p{0}, pv{0};
    for (int i = 0; i < 200; ++i) p = SmoothDamp(p, {3, 0, 4}, pv, 0.2f, 1.0f / 60);
    EXPECT_TRUE(Near(p, {3, 0, 4}, 1e-3f));
    float still = 1, sv = 0;
    EXPECT_FLOAT_EQ(SmoothDamp(still, 5, sv, 0.2f, 0), 1) << "no time, no move";
}

}  // namespace
}  // namespace quill::test
