// Placement: world and local values under parents, Euler angles, look-at, moving and turning in
// own axes, turning around a point, and re-parenting that keeps the world placement.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/EngineFixture.h"

namespace quill::test {
namespace {

class TransformTest : public EngineTest {
protected:
    // A parent moved, turned a quarter round y and scaled by 2.
    GameObject& Parent() {
        // A local point (x, y, z) under this parent lands at world (1 + 2z, 2 + 2y, 3 - 2x). The
        // expected values in the tests that use it come from that sum.
        GameObject& p = engine.CreateObject("Parent");
        p.transform().SetLocalPosition({1, 2, 3});
        p.transform().SetLocalEulerAngles({0, 90, 0});
        p.transform().SetLocalScale(glm::vec3(2));
        return p;
    }
};

TEST_F(TransformTest, WorldPlacementComposesTheParentsPlacement) {
    GameObject& parent = Parent();
    GameObject& child = engine.CreateObject("Child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // A quarter turn round y takes +x to -z; the parent's scale doubles the offset.
    EXPECT_TRUE(Near(child.transform().position(), {1, 2, 1}));
    EXPECT_TRUE(Near(child.transform().forward(), {1, 0, 0}));

    // SetPosition takes a world place and has to solve for the local one: the offset from the
    // parent is (4, 0, 0), which is the parent's +z, halved by its scale to 2.
    child.transform().SetPosition({5, 2, 3});
    EXPECT_TRUE(Near(child.transform().localPosition(), {0, 0, 2}));
    EXPECT_TRUE(Near(child.transform().position(), {5, 2, 3}));

    // The turns add up about the same axis: the parent's 90 and the local 90 read as 180 in the
    // world. The other way round, a world turn of 45 leaves 45 - 90 = -45 locally, read back as
    // 315.
    child.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(child.transform().eulerAngles(), {0, 180, 0}));
    child.transform().SetRotation(QuatFromEuler({0, 45, 0}));
    EXPECT_TRUE(Near(child.transform().localEulerAngles(), {0, 315, 0}));
    // The child's own scale was never set, so what shows here is the parent's 2.
    EXPECT_TRUE(Near(child.transform().lossyScale(), glm::vec3(2)));
    EXPECT_TRUE(Near(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})), {1, 2, 3}));
}

TEST_F(TransformTest, EulerAnglesRoundTripAndTurnZThenXThenY) {
    // Each x lies within 90 degrees of level, where a rotation reads back as the same three
    // numbers. An x of 120 is the same turn as x = 60 with y and z each 180 further on, so it
    // could not be compared number by number.
    const glm::vec3 cases[] = {{0, 0, 0},  {30, 45, 60}, {350, 10, 20}, {0, 270, 0},
                               {45, 0, 0}, {0, 0, 90},   {80, 200, 330}};
    GameObject& o = engine.CreateObject("O");
    for (glm::vec3 e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        o.transform().SetEulerAngles(e);
        EXPECT_TRUE(Near(o.transform().eulerAngles(), e, 2e-3f));
        // Compares the turn itself, not its numbers, so QuatFromEuler and eulerAngles must undo
        // each other.
        EXPECT_TRUE(SameRotation(QuatFromEuler(o.transform().eulerAngles()), o.transform().rotation()));
    }
    // Negative angles read back in 0..360.
    o.transform().SetEulerAngles({-10, -90, 0});
    EXPECT_TRUE(Near(o.transform().eulerAngles(), {350, 270, 0}, 2e-3f));

    // x pitches the nose down; y turns it right; z is applied first, so x=90, y=90 keeps the
    // right hand pointing along -z.
    o.transform().SetEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(o.transform().forward(), {0, -1, 0}));
    o.transform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(o.transform().forward(), {1, 0, 0}));
    // The order shows in the right hand: the x turn leaves +x alone and the y turn then takes it
    // to -z. With y first, +x would go to -z and the x turn would lift it to +y.
    o.transform().SetEulerAngles({90, 90, 0});
    EXPECT_TRUE(Near(o.transform().right(), {0, 0, -1}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetAndKeepsTheRightHandLevel) {
    // The last target is straight overhead, where no level right hand is singled out.
    const glm::vec3 targets[] = {{0, 0, 10}, {3, 4, 5}, {-7, -2, -1}, {0, -3, -9}, {0, 10, 0}};
    GameObject& parent = Parent();
    GameObject& eye = engine.CreateObject("Eye", &parent);
    // The eye sits at the world origin under a moved, turned and scaled parent, so LookAt must
    // work in world space and cancel the parent's turn.
    eye.transform().SetPosition({0, 0, 0});
    for (glm::vec3 target : targets) {
        SCOPED_TRACE(testing::Message() << target.x << " " << target.y << " " << target.z);
        eye.transform().LookAt(target);
        const glm::vec3 toTarget = glm::normalize(target - eye.transform().position());
        EXPECT_TRUE(Near(eye.transform().forward(), toTarget));
        // Skips the roll checks for the overhead target only; the steepest of the others, {3, 4,
        // 5}, has y of about 0.57 once normalised. Looking along the up direction leaves the roll
        // open, so forward alone is checked there.
        if (std::abs(toTarget.y) < 0.99f) {
            EXPECT_NEAR(eye.transform().right().y, 0, 1e-4f);
            // A level right hand also fits an eye hanging upside down; this rules that out.
            EXPECT_GT(eye.transform().up().y, 0);
        }
    }
    // A target straight ahead with the default up: no roll at all.
    eye.transform().LookAt({0, 0, 5});
    // glm::quat takes w first, so this is the identity. It is the world rotation that must be
    // identity, although the parent is turned by 90.
    EXPECT_TRUE(SameRotation(eye.transform().rotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(TransformTest, TranslateAndRotateUseOwnAxesUnlessToldWorld) {
    GameObject& parent = Parent();
    GameObject& o = engine.CreateObject("O", &parent);
    o.transform().SetPosition({0, 0, 0});
    o.transform().SetRotation(QuatFromEuler({0, 90, 0}));

    // The step is one world unit, not two: own axes give the direction, but the parent's scale
    // does not stretch the distance.
    o.transform().Translate({0, 0, 1});  // own forward is world +x
    EXPECT_TRUE(Near(o.transform().position(), {1, 0, 0}));
    o.transform().Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(o.transform().position(), {1, 0, 1}));

    GameObject& self = engine.CreateObject("Self");
    self.transform().SetEulerAngles({0, 90, 0});
    self.transform().Rotate({90, 0, 0});  // pitch about its own right hand
    EXPECT_TRUE(Near(self.transform().forward(), {0, -1, 0}));
    GameObject& world = engine.CreateObject("World");
    world.transform().SetEulerAngles({0, 90, 0});
    world.transform().Rotate({90, 0, 0}, Space::World);  // about world x, along which it faces
    EXPECT_TRUE(Near(world.transform().forward(), {1, 0, 0}));
    // Turning about the axis it faces along leaves forward unchanged, so only up, going from +y to
    // +z, proves that the turn happened.
    EXPECT_TRUE(Near(world.transform().up(), {0, 0, 1}));
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsTheObject) {
    GameObject& o = engine.CreateObject("Moon");
    o.transform().SetPosition({3, 1, 0});
    // The offset from the point is (2, 0, 0); a quarter turn round y takes it to (0, 0, -2), hence
    // (1, 1, -2). The object's own forward turns by the same amount, from +z to +x.
    o.transform().RotateAround({1, 1, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(o.transform().position(), {1, 1, -2}));
    EXPECT_TRUE(Near(o.transform().forward(), {1, 0, 0}));
    // 90 + 270 makes a full circle, so both place and facing must be back where they began.
    o.transform().RotateAround({1, 1, 0}, {0, 2, 0}, 270);  // the axis need not be unit length
    EXPECT_TRUE(Near(o.transform().position(), {3, 1, 0}));
    EXPECT_TRUE(Near(o.transform().forward(), {0, 0, 1}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    GameObject& parent = Parent();
    GameObject& o = engine.CreateObject("O");
    o.transform().SetPosition({4, 5, 6});
    o.transform().SetEulerAngles({10, 20, 30});
    const glm::quat rotation = o.transform().rotation();

    // To stay in place under the parent the local position becomes (-1.5, 1.5, 1.5) and the local
    // scale 0.5, which is why the world scale still reads 1.
    o.SetParent(&parent);
    EXPECT_TRUE(Near(o.transform().position(), {4, 5, 6}));
    EXPECT_TRUE(SameRotation(o.transform().rotation(), rotation));
    EXPECT_TRUE(Near(o.transform().lossyScale(), glm::vec3(1)));
    EXPECT_FALSE(Near(o.transform().localPosition(), {4, 5, 6}));

    o.SetParent(nullptr);
    EXPECT_TRUE(Near(o.transform().position(), {4, 5, 6}));
    EXPECT_TRUE(SameRotation(o.transform().rotation(), rotation));

    // With false the local numbers stay and the object jumps in the world, here to (13, 12, -5).
    o.SetParent(&parent, false);  // keeps the local values instead
    EXPECT_TRUE(Near(o.transform().localPosition(), {4, 5, 6}));
    EXPECT_FALSE(Near(o.transform().position(), {4, 5, 6}));
}

// The world placement from the local values up the chain, multiplied out in full.
glm::mat4 FromScratch(const GameObject& o) {
    const Transform& t = o.transform();
    // Read right to left: scale first, then turn, then move. Only local values are used, so the
    // result does not lean on any world placement the transform has already worked out.
    const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(glm::mat4(1), t.localScale());
    return o.parent() ? FromScratch(*o.parent()) * local : local;
}

// Multiplies the turns alone. Uneven scale above a turned child shears the full matrix, so the
// rotation could not simply be read out of FromScratch.
glm::quat RotationFromScratch(const GameObject& o) {
    const glm::quat local = o.transform().localRotation();
    return o.parent() ? RotationFromScratch(*o.parent()) * local : local;
}

bool NearMatrix(const glm::mat4& a, const glm::mat4& b) {
    // Compares column by column; the fourth component is checked apart because Near is given only
    // the first three.
    for (int c = 0; c < 4; ++c)
        if (!Near(glm::vec3(a[c]), glm::vec3(b[c])) || std::abs(a[c][3] - b[c][3]) > 1e-4f) return false;
    return true;
}

TEST_F(TransformTest, AnObjectThatKeepsMovingFollowsEveryChangeAboveItAndOfItsOwnTurnAndScale) {
    // An object moved every frame keeps its rotation and scale columns and works out only its
    // place; each change here must still reach its world placement, also while it is moved
    // again before anything reads it.
    struct Case {
        std::string what;
        std::function<void(GameObject& top, GameObject& parent, GameObject& o, GameObject& other)> change;
    };
    // Each change touches one link of the chain. The two re-parenting cases pass false, so the
    // local values stay and the world placement has to change with the new chain.
    const std::vector<Case> cases = {
        {"parent turned",
         [](auto&, auto& p, auto&, auto&) {
             p.transform().SetLocalEulerAngles({0, 30, 10});
         }},
        {"parent scaled",
         [](auto&, auto& p, auto&, auto&) {
             p.transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"parent moved",
         [](auto&, auto& p, auto&, auto&) {
             p.transform().SetLocalPosition({-4, 1, 2});
         }},
        {"top turned",
         [](auto& t, auto&, auto&, auto&) {
             t.transform().SetLocalEulerAngles({45, 0, 0});
         }},
        {"top scaled", [](auto& t, auto&, auto&, auto&) { t.transform().SetLocalScale(glm::vec3(0.25f)); }},
        {"own turn",
         [](auto&, auto&, auto& o, auto&) {
             o.transform().SetLocalEulerAngles({0, 0, 80});
         }},
        {"own scale",
         [](auto&, auto&, auto& o, auto&) {
             o.transform().SetLocalScale({2, 1, 1});
         }},
        {"moved to another parent", [](auto&, auto&, auto& o, auto& other) { o.SetParent(&other, false); }},
        {"moved to the root", [](auto&, auto&, auto& o, auto&) { o.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        // Runs each change twice: once right after the world placement was read, and once with a
        // move still unread, so that two pending changes meet.
        for (const bool readBetween : {true, false}) {
            // The objects are built anew for each run, so no change carries over into the next
            // case.
            GameObject& top = engine.CreateObject("Top");
            top.transform().SetLocalPosition({0, 5, 0});
            GameObject& parent = engine.CreateObject("Parent", &top);
            parent.transform().SetLocalEulerAngles({0, 90, 0});
            parent.transform().SetLocalScale(glm::vec3(2));
            GameObject& other = engine.CreateObject("Other");
            other.transform().SetLocalEulerAngles({0, 0, 45});
            other.transform().SetLocalPosition({7, 0, 0});
            GameObject& o = engine.CreateObject("O", &parent);
            o.transform().SetLocalPosition({1, 0, 0});
            // Alternating moves and reads puts the object into the state of one that moves every
            // frame before anything else changes.
            for (int step = 0; step < 3; ++step) {
                o.transform().Translate({0.5f, 0, 0.25f});
                (void)o.transform().position();
            }
            o.transform().Translate({0.5f, 0, 0});
            if (readBetween) (void)o.transform().position();
            c.change(top, parent, o, other);
            // Moves again before the first read after the change. FromScratch starts from whatever
            // local position this leaves, so the check is that world and local values agree, not
            // where the step led.
            o.transform().Translate({0, 0.5f, 0});
            EXPECT_TRUE(NearMatrix(o.transform().localToWorld(), FromScratch(o)))
                << c.what << (readBetween ? "" : ", unread");
            o.transform().Translate({0, 0, 1});
            EXPECT_TRUE(NearMatrix(o.transform().localToWorld(), FromScratch(o))) << c.what << ", then moved";
            EXPECT_TRUE(SameRotation(o.transform().rotation(), RotationFromScratch(o))) << c.what;
            engine.Destroy(top);
            engine.Destroy(other);
            // Destroyed by itself because the last two cases take it out from under top. The frame
            // that follows lets the destruction take effect before the next run.
            engine.Destroy(o);
            Frames(1);
        }
    }
}

TEST_F(TransformTest, AChildFollowsItsParentWhateverChildrenCameAndWentBefore) {
    // A parent knows whether it has children without asking its list each move: a parent whose
    // children come and go must still carry the ones it has.
    GameObject& a = engine.CreateObject("A");
    GameObject& b = engine.CreateObject("B");
    GameObject& child = engine.CreateObject("Child", &a);
    GameObject& sibling = engine.CreateObject("Sibling", &a);
    child.transform().SetLocalPosition({1, 0, 0});
    // Reads the child first, so that a placement is already worked out and a stale one would show
    // after the move. The parents are neither turned nor scaled, so the child must sit at the
    // parent's place plus its local (1, 0, 0).
    auto follows = [&](GameObject& parent, glm::vec3 to) {
        (void)child.transform().position();
        parent.transform().SetLocalPosition(to);
        return Near(child.transform().position(), to + glm::vec3(1, 0, 0));
    };
    EXPECT_TRUE(follows(a, {0, 1, 0}));
    engine.Destroy(sibling);
    Frames(1);
    EXPECT_TRUE(follows(a, {0, 2, 0})) << "a sibling gone";
    // Passing false keeps the local (1, 0, 0) on which the sum in follows depends.
    child.SetParent(&b, false);
    EXPECT_TRUE(follows(b, {0, 3, 0})) << "under a parent that had none";
    (void)child.transform().position();
    // The child now hangs under b at (0, 3, 0), so moving a must leave it at (1, 3, 0).
    a.transform().SetLocalPosition({9, 9, 9});
    EXPECT_TRUE(Near(child.transform().position(), {1, 3, 0})) << "the old parent carries it no more";
    child.SetParent(nullptr, false);
    child.SetParent(&a, false);
    EXPECT_TRUE(follows(a, {0, 4, 0})) << "back under the first";
    // Created with no local offset, so it shares the child's place. The move of a has to reach it
    // through two levels.
    GameObject& grandchild = engine.CreateObject("Grandchild", &child);
    (void)grandchild.transform().position();
    a.transform().SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Near(grandchild.transform().position(), {1, 5, 0})) << "a child made later";
}

}  // namespace
}  // namespace quill::test
