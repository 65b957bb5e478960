// References to objects and components read as none once their target is gone, also when its
// slot is reused or the app run that made it has ended; showing through one that reads as none
// does nothing.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/physics/Collider.h"

namespace quill::test {
namespace {

class HandlesTest : public EngineTest {};

TEST_F(HandlesTest, DefaultReferencesReadAsNone) {
    ObjectRef object;
    Ref<BoxCollider> box;
    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_FALSE(box);
    EXPECT_EQ(box.get(), nullptr);
    EXPECT_FALSE(ObjectRef(nullptr));
    EXPECT_TRUE(object == ObjectRef());
}

// A handle that knew nothing but its slot would pass for the new object here, so this guards the
// part of a handle that tells one user of a slot from the next.
TEST_F(HandlesTest, StaleReferencesNeverReachALaterObjectInTheSameSlot) {
    std::vector<ObjectRef> stale;
    std::vector<Ref<BoxCollider>> staleBoxes;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = engine.CreateObject("Old");
        stale.emplace_back(&o);
        staleBoxes.emplace_back(&o.AddComponent<BoxCollider>());
        // The references are taken before this call, while the object is still whole.
        engine.Destroy(o);
    }
    // Destroyed objects go at the end of a frame. Without this step their slots would still be
    // taken and the loop below could not reuse them.
    Frames(1);
    // New objects take the freed slots; the old handles must still miss.
    std::vector<ObjectRef> fresh;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = engine.CreateObject("New");
        o.AddComponent<BoxCollider>();
        fresh.emplace_back(&o);
    }
    for (auto& r : stale) EXPECT_FALSE(r);
    for (auto& r : staleBoxes) EXPECT_FALSE(r);
    for (auto& r : fresh) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->name(), "New");
    }
}

TEST_F(HandlesTest, ComponentReferenceDiesWithItsComponentWhileTheObjectLives) {
    GameObject& o = engine.CreateObject("O");
    auto& a = o.AddComponent<BoxCollider>();
    auto& b = o.AddComponent<BoxCollider>();
    // rb and rb2 are made separately from the same component, so their equality comes from the
    // target and not from a shared handle.
    const Ref<BoxCollider> ra(&a), rb(&b), rb2(&b);
    EXPECT_TRUE(rb == rb2);
    EXPECT_FALSE(ra == rb);
    engine.Destroy(a);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(ra);
    // Removing one of two components of the same type must neither move the other nor cut off
    // references to it.
    EXPECT_EQ(rb.get(), &b);
    EXPECT_TRUE(ObjectRef(&o));
    EXPECT_TRUE(ra == Ref<BoxCollider>()) << "a dead reference equals none";
}

TEST_F(HandlesTest, SetShownSwitchesTheNamedObjectAndLeavesNoneAndTheDeadAlone) {
    GameObject& panel = engine.CreateObject("Panel");
    GameObject& boxed = engine.CreateObject("Boxed");
    const Ref<BoxCollider> box(&boxed.AddComponent<BoxCollider>());
    GameObject& gone = engine.CreateObject("Gone");
    // Taken while the object is alive; after the frame below it is a reference that once had a
    // target, unlike the default ones.
    const ObjectRef dead(&gone);
    engine.Destroy(gone);
    Frames(1);

    SetShown(ObjectRef(&panel), false);
    SetShown(box, false);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(boxed.activeSelf()) << "a component reference switches its object";
    SetShown(ObjectRef(&panel), true);
    SetShown(box, true);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(boxed.activeSelf());
    // Nothing is checked after these calls: the test passes if they return without crashing, for
    // showing as well as hiding.
    for (bool shown : {true, false}) {
        SetShown(ObjectRef(), shown);
        SetShown(dead, shown);
        SetShown(Ref<BoxCollider>(), shown);
    }
}

TEST_F(HandlesTest, ReferencesFromAnEndedAppRunReadAsNone) {
    ObjectRef object;
    Ref<BoxCollider> box;
    {
        // A second engine on the same platform, current for as long as this scope lasts. The
        // references are declared outside so that they outlive it.
        Engine run(platform);
        GameObject& o = run.CreateObject("FromEarlierRun");
        object = &o;
        box = &o.AddComponent<BoxCollider>();
        run.Step(0.25);
        // The object is never destroyed by the test and is still alive after a frame, so what
        // makes the references read as none below is the end of the engine.
        ASSERT_TRUE(object);
    }
    EXPECT_FALSE(object);
    EXPECT_FALSE(box);
    EXPECT_EQ(&Engine::Get(), &engine) << "the engine before it is current again";
}

}  // namespace
}  // namespace quill::test
