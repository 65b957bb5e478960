/*
 * Walks figures along +z into a trigger box and checks who stops. Walker and Point build the two
 * sides, and the physics contact during the frames connects them. A stop shows in three places:
 * the movement component is disabled, the animator goes to Idle, and the point's object is gone,
 * so one point stops one walker.
 */
#include "presentation/StopOnPoint.h"

#include <gtest/gtest.h>

#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "presentation/PresentationFixture.h"
#include "presentation/move_forward.h"

namespace quill::presentation_test {
namespace {

class StopOnPointTest : public PresentationTest {
protected:
    GameObject& Walker(const std::string& name, glm::vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>().SetSize({0.5f, 2, 0.5f});
        o.AddComponent<move_forward>().speed = 5;
        auto& animator = o.AddComponent<Animator>();
        animator.states = {{"Walk", 1, true, {}}, {"Idle", 1, true, {}}};
        // Starting in Walk means that a later Idle can only come from a switch made during the
        // test.
        animator.defaultState = "Walk";
        o.AddComponent<StopOnPoint>();
        return o;
    }

    GameObject& Point(glm::vec3 at, const std::string& tag = "stoppoint") {
        GameObject& o = engine.CreateObject("StopPoint");
        o.SetTag(tag);
        o.transform().SetPosition(at);
        auto& trigger = o.AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        // Four units wide, so a point at x = 0 spans -2 to 2 and lies across the path of walkers
        // at -1, 0 and 1.
        trigger.SetSize({4, 2, 0.2f});
        return o;
    }

    // Needs an object made by Walker, because the movement component is read directly.
    static bool Walking(GameObject& o) { return o.GetComponent<move_forward>()->enabled(); }
};

TEST_F(StopOnPointTest, WalkerStopsAtThePointAndUsesItUp) {
    GameObject& walker = Walker("Walker", {0, 0, 0});
    const ObjectRef point(&Point({0, 0, 3}));
    Frames(1);
    EXPECT_EQ(walker.GetComponent<Animator>()->state(), "Walk");
    Frames(60);
    EXPECT_FALSE(point);
    EXPECT_FALSE(Walking(walker));
    EXPECT_NE(walker.GetComponent<move_forward>(), nullptr);  // disabled, not removed
    EXPECT_EQ(walker.GetComponent<Animator>()->state(), "Idle");
    const float z = walker.transform().position().z;
    // The boxes first touch at 3 - 0.1 - 0.25 = 2.65, half of each depth short of the point's
    // centre; the bounds leave room for the distance covered in a frame.
    EXPECT_GT(z, 2.5f);
    EXPECT_LT(z, 3.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(walker.transform().position().z, z);
}

TEST_F(StopOnPointTest, SecondWalkerPassesAConsumedPoint) {
    GameObject& first = Walker("First", {0, 0, 1});
    // At x = 1 it walks clear of First yet still inside the point's width, so it would stop if the
    // point were still there.
    GameObject& second = Walker("Second", {1, 0, -2});
    Point({0, 0, 3});
    Frames(120);
    EXPECT_FALSE(Walking(first));
    EXPECT_TRUE(Walking(second));
    EXPECT_EQ(second.GetComponent<Animator>()->state(), "Walk");
    EXPECT_GT(second.transform().position().z, 5);
}

TEST_F(StopOnPointTest, TwoWalkersArrivingTogetherStopOnlyOne) {
    GameObject& left = Walker("Left", {-1, 0, 0});
    GameObject& right = Walker("Right", {1, 0, 0});
    Point({0, 0, 3});
    Frames(120);
    // Exactly one may still be walking; which of the two is left open.
    EXPECT_NE(Walking(left), Walking(right));
}

TEST_F(StopOnPointTest, OtherTriggersAreIgnored) {
    GameObject& walker = Walker("Walker", {0, 0, 0});
    // Same place and number of frames as in the first test, so the tag is what makes the
    // difference.
    const ObjectRef gate(&Point({0, 0, 3}, "Finish"));
    Frames(60);
    EXPECT_TRUE(gate);
    EXPECT_TRUE(Walking(walker));
    EXPECT_EQ(walker.GetComponent<Animator>()->state(), "Walk");
}

}  // namespace
}  // namespace quill::presentation_test
