// Trigger contacts and ray casts, and rays through the main camera.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/media/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill::test {

// Notes "Self:Enter:Other" and "Self:Exit:Other"; may destroy the other side on entering.
class TriggerProbe : public Component {
public:
    bool destroyOther = false;
    bool destroySelf = false;
    // The entry is written before either destroy call, so the journal holds the contact even when
    // the hook removes one of its two objects.
    void OnTriggerEnter(Collider& other) override {
        Note(name() + ":Enter:" + other.name());
        if (destroyOther) Engine::Get().Destroy(other.gameObject());
        if (destroySelf) Engine::Get().Destroy(gameObject());
    }
    void OnTriggerExit(Collider& other) override { Note(name() + ":Exit:" + other.name()); }
};
QUILL_COMPONENT(TriggerProbe)

namespace {

using Entries = std::vector<std::string>;

// Both sides hear a contact; which of the two is told first is left open, so the tests compare sorted lists.
Entries Sorted(Entries e) {
    std::sort(e.begin(), e.end());
    return e;
}

// Holds one zone and mover pair, made by Build and shared through the members below. Build must
// run before MoveIn, MoveOut or any use of those pointers, which are null until then. A second
// Build overwrites them without destroying the old pair, so a test that loops destroys both
// objects and runs a frame before building again.
class PhysicsTest : public EngineTest {
protected:
    // What one side is given: whether its collider is a trigger, and whether its own object
    // carries a Rigidbody.
    struct Side {
        bool trigger = false;
        bool body = false;
    };
    // A unit box at the origin (the zone) and a sphere (the mover) far away on x.
    void Build(Side zoneSide, Side moverSide) {
        zoneObject = &engine.CreateObject("Zone");
        zone = &zoneObject->AddComponent<BoxCollider>();
        zone->SetTrigger(zoneSide.trigger);
        if (zoneSide.body) zoneObject->AddComponent<Rigidbody>();
        zoneProbe = &zoneObject->AddComponent<TriggerProbe>();
        moverObject = &engine.CreateObject("Mover");
        moverObject->transform().SetPosition({10, 0, 0});
        mover = &moverObject->AddComponent<SphereCollider>();
        mover->SetTrigger(moverSide.trigger);
        if (moverSide.body) moverObject->AddComponent<Rigidbody>();
        moverProbe = &moverObject->AddComponent<TriggerProbe>();
    }
    // The zone's face is at x 0.5, so a sphere centred at 0.8 touches it once its radius is over
    // 0.3. At 10 the two are well apart.
    void MoveIn() { moverObject->transform().SetPosition({0.8f, 0, 0}); }
    void MoveOut() { moverObject->transform().SetPosition({10, 0, 0}); }

    // Plain pointers that are not cleared when the objects are destroyed; after a Destroy they
    // must not be followed until Build has set them again.
    GameObject* zoneObject = nullptr;
    GameObject* moverObject = nullptr;
    BoxCollider* zone = nullptr;
    SphereCollider* mover = nullptr;
    TriggerProbe* zoneProbe = nullptr;
    TriggerProbe* moverProbe = nullptr;
};

TEST_F(PhysicsTest, TriggerEnterAndExitArriveOnceEachOnBothSides) {
    Build({true, false}, {false, true});
    // Frames with the two sides apart must leave the journal empty, so the entries read further
    // down can only come from the move.
    Frames(2);
    EXPECT_TRUE(Take().empty());
    MoveIn();
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Enter:Zone", "Zone:Enter:Mover"}));
    // Take has to empty the journal as well as return it: the two enter entries read just above
    // would otherwise turn up again in the next check.
    Frames(5);
    EXPECT_TRUE(Take().empty()) << "staying inside is no new contact";
    MoveOut();
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Exit:Zone", "Zone:Exit:Mover"}));
    Frames(5);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, ContactNeedsATriggerOnOneSideAndARigidbodyOnOneSide) {
    struct Case {
        const char* what;
        Side zone, mover;
        bool contact;
    };
    const Case cases[] = {
        {"trigger zone, moving body", {true, false}, {false, true}, true},
        {"trigger zone with its own body", {true, true}, {false, false}, true},
        {"trigger body entering a plain zone", {false, false}, {true, true}, true},
        {"two triggers, both with bodies", {true, true}, {true, true}, true},
        {"no trigger anywhere", {false, false}, {false, true}, false},
        {"two bodies, no trigger", {false, true}, {false, true}, false},
        {"two triggers, no body", {true, false}, {true, false}, false},
    };
    // Every case builds its own pair and clears it away at the end, so a contact left over from
    // one case cannot be counted in the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Build(k.zone, k.mover);
        MoveIn();
        Frames(1);
        // One contact gives two journal entries, one from each probe, but ContactCount counts the
        // pair once; hence 2 against 1.
        EXPECT_EQ(Take().size(), k.contact ? 2u : 0u);
        EXPECT_EQ(engine.physics().ContactCount(), k.contact ? 1u : 0u);
        engine.Destroy(*zoneObject);
        engine.Destroy(*moverObject);
        // The destroyed pair was still touching in the cases with a contact, so this frame would
        // show any exit that destruction caused.
        Frames(1);
        EXPECT_TRUE(Take().empty()) << "destroyed colliders leave without an exit";
    }
}

// Neither the zone nor the mover has a Rigidbody of its own here, a pairing that gives no contact
// by itself. The body on the parent is what makes the difference.
TEST_F(PhysicsTest, RigidbodyOnAParentMakesAChildsColliderAMoverAndHearsItsContacts) {
    Build({true, false}, {false, false});
    GameObject& rider = engine.CreateObject("Rider");
    rider.AddComponent<Rigidbody>();
    rider.AddComponent<TriggerProbe>();
    // The parent is set before MoveIn, which then places the child through SetPosition; the rider
    // itself is not moved.
    moverObject->SetParent(&rider);
    MoveIn();
    Frames(1);
    const Entries journal = Take();
    // The two entries are looked for one by one instead of comparing the whole journal, because
    // the mover has a probe too and this test leaves open whether it also hears the contact. The
    // zone's entry names the collider's own object, Mover, and not the Rider that holds the body.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Rider:Enter:Zone"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Zone:Enter:Mover"), journal.end());
}

TEST_F(PhysicsTest, SwitchingAColliderOffEndsItsContactSilently) {
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    // The lambdas capture the fixture and read its pointers when called, so the table can be set
    // up before the first Build and still act on the pair of the current case.
    const Case cases[] = {
        {"zone collider disabled", [this](bool on) { zone->SetEnabled(on); }},
        {"mover collider disabled", [this](bool on) { mover->SetEnabled(on); }},
        {"mover object deactivated", [this](bool on) { moverObject->SetActive(on); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Build({true, false}, {false, true});
        MoveIn();
        Frames(1);
        // Drops the enter entries, so that an exit caused by switching off would be the only thing
        // left to find.
        Take();
        k.set(false);
        Frames(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(engine.physics().ContactCount(), 0u);
        // The mover still stands at 0.8, so switching back on is enough to start a new contact
        // without any movement.
        k.set(true);
        Frames(1);
        EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Enter:Zone", "Zone:Enter:Mover"})) << "back on, it enters again";
        engine.Destroy(*zoneObject);
        engine.Destroy(*moverObject);
        Frames(1);
        Take();
    }
}

TEST_F(PhysicsTest, AContactThatGoesOnWhileItsSidesTurnTriggerOrPlainNeitherEndsNorBeginsAgain) {
    // A trigger body touching a plain body: which side looks for the pair changes as the trigger
    // flags change, and the contact must stay one contact throughout.
    Build({false, true}, {true, true});
    MoveIn();
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Enter:Zone", "Zone:Enter:Mover"}));
    // The trigger flags go through four states while nothing moves: mover only, both, zone only,
    // none. Just the last change may end the contact, because until then at least one side is a
    // trigger.
    zone->SetTrigger(true);
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "both triggers now";
    mover->SetTrigger(false);
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "the other side is the trigger now";
    EXPECT_EQ(engine.physics().ContactCount(), 1u);
    // Losing the last trigger flag is told as an exit on both sides, unlike disabling a collider
    // or deactivating its object, which end the contact without a word.
    zone->SetTrigger(false);
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Exit:Zone", "Zone:Exit:Mover"})) << "no trigger left";
    EXPECT_EQ(engine.physics().ContactCount(), 0u);
}

TEST_F(PhysicsTest, AFramesEndedContactsAreToldFirstThenTheBegunOnesEachInOneFixedOrder) {
    // Three zones in a row and two movers crossing them, several contacts beginning and ending in
    // one frame. The order within a frame is the ended contacts, then the begun ones, each pair
    // by its colliders' handles (lower first, then the other), whatever order they were found in.
    std::vector<GameObject*> zones, movers;
    for (int i = 0; i < 3; ++i) {
        GameObject& z = engine.CreateObject("Z" + std::to_string(i));
        z.transform().SetPosition({float(i) * 10, 0, 0});
        z.AddComponent<BoxCollider>().SetTrigger(true);
        z.AddComponent<TriggerProbe>();
        zones.push_back(&z);
    }
    for (int i = 0; i < 2; ++i) {
        GameObject& m = engine.CreateObject("M" + std::to_string(i));
        m.transform().SetPosition({0, 50, 0});
        m.AddComponent<SphereCollider>();
        m.AddComponent<Rigidbody>();
        m.AddComponent<TriggerProbe>();
        movers.push_back(&m);
    }
    // Both movers wait at y 50, clear of every zone. They share one spot, but neither is a
    // trigger, so they make no contact with each other.
    Frames(1);
    // Sort key of a pair: the two collider indices, lower first, whichever belongs to the zone.
    // Indices 7 and 4 give (4, 7), and pairs then compare by the first number and, if that ties,
    // by the second.
    auto key = [](GameObject* a, GameObject* b) {
        std::uint32_t x = a->GetComponent<Collider>()->id().index, y = b->GetComponent<Collider>()->id().index;
        return std::pair(std::min(x, y), std::max(x, y));
    };
    // The journal of one frame, the two sides of a pair in either order.
    auto frame = [&](std::vector<std::pair<int, int>> ended, std::vector<std::pair<int, int>> begun) {
        Entries expected;
        // Each list holds {zone, mover} numbers. The lists are sorted separately and the ended one
        // is written out first, so a begun pair with a low key still comes after all the ended
        // ones.
        for (auto* list : {&ended, &begun}) {
            std::sort(list->begin(), list->end(), [&](auto p, auto q) {
                return key(zones[std::size_t(p.first)], movers[std::size_t(p.second)]) <
                       key(zones[std::size_t(q.first)], movers[std::size_t(q.second)]);
            });
            const std::string what = list == &ended ? ":Exit:" : ":Enter:";
            for (auto [z, m] : *list) {
                const std::string zn = "Z" + std::to_string(z), mn = "M" + std::to_string(m);
                // The mover's line goes in before the zone's because "M" sorts before "Z", which
                // is the order the journal's pairs are brought into below.
                expected.push_back(mn + what + zn);
                expected.push_back(zn + what + mn);
            }
        }
        Frames(1);
        Entries journal = Take();
        // The sizes are compared first, so a missing or extra entry is reported as a count and not
        // as a wrong order.
        if (journal.size() != expected.size()) return ::testing::AssertionFailure() << journal.size() << " entries";
        // Sorts only within each neighbouring two entries, the two sides of one contact.
        // "Z0:Enter:M1", "M1:Enter:Z0" is turned round, but no entry crosses into another pair, so
        // the order of the pairs themselves is still put to the test.
        for (std::size_t i = 0; i + 1 < journal.size(); i += 2)
            std::sort(journal.begin() + long(i), journal.begin() + long(i) + 2);
        if (journal != expected) return ::testing::AssertionFailure() << "order differs";
        return ::testing::AssertionSuccess();
    };
    // Zones stand at x 0, 10 and 20, so mover 0 enters Z2 and mover 1 enters Z0. The next step
    // sends them to Z1 and Z2, giving two exits and two enters in a single frame.
    movers[0]->transform().SetPosition({20, 0, 0});
    movers[1]->transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(frame({}, {{2, 0}, {0, 1}}));
    movers[0]->transform().SetPosition({10, 0, 0});
    movers[1]->transform().SetPosition({20, 0, 0});
    EXPECT_TRUE(frame({{2, 0}, {0, 1}}, {{1, 0}, {2, 1}}));
    // Both movers now enter Z0, so the two begun pairs share one collider. The movers overlap each
    // other as well, but without a trigger between them that adds nothing to the journal.
    movers[0]->transform().SetPosition({0, 0, 0});
    movers[1]->transform().SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(frame({{1, 0}, {2, 1}}, {{0, 0}, {0, 1}}));
    movers[0]->transform().SetPosition({0, 50, 0});
    movers[1]->transform().SetPosition({0, 50, 0});
    EXPECT_TRUE(frame({{0, 0}, {0, 1}}, {}));
}

TEST_F(PhysicsTest, AMovingSphereFollowsItsParentsScaleItsRadiusAndItsCentre) {
    // A sphere carried under a parent, moved every frame, reaches a zone once the parent grows.
    Build({true, false}, {false, false});
    GameObject& carrier = engine.CreateObject("Carrier");
    carrier.AddComponent<Rigidbody>();
    moverObject->SetParent(&carrier);
    // Puts the sphere at the carrier's own centre, so scaling the carrier changes the sphere's
    // size but not its place.
    moverObject->transform().SetLocalPosition({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // The carrier creeps from 3.00 to 3.02, so the sphere counts as moving in each frame while
        // it stays short of the zone's face at 0.5.
        carrier.transform().SetPosition({3.0f + 0.01f * float(i), 0, 0});
        Frames(1);
    }
    EXPECT_TRUE(Take().empty());
    // At x 3.05 the centre is 2.55 from the zone's face. Six times the radius covers that for any
    // radius above 0.425, while the unscaled sphere falls short.
    carrier.transform().SetLocalScale(glm::vec3(6));
    carrier.transform().SetPosition({3.05f, 0, 0});
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Enter:Zone", "Zone:Enter:Mover"}));
    // Only the scale changes before this frame, not the position, so the exit shows that a new
    // parent scale alone is taken up.
    carrier.transform().SetLocalScale(glm::vec3(1));
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Exit:Zone", "Zone:Exit:Mover"}));
    // And with its own radius, while it keeps moving.
    carrier.transform().SetPosition({3.1f, 0, 0});
    // From x 3.1 the gap to the zone's face is 2.6, which a radius of 3 bridges with the carrier
    // back at scale 1.
    mover->SetRadius(3);
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Enter:Zone", "Zone:Enter:Mover"}));
    // The centre is an offset from the object: 3.1 + 5 puts the sphere at x 8.1, and with radius 3
    // it reaches down to 5.1, clear of the face at 0.5.
    mover->SetCenter({5, 0, 0});
    Frames(1);
    EXPECT_EQ(Sorted(Take()), (Entries{"Mover:Exit:Zone", "Zone:Exit:Mover"})) << "its centre moved away";
}

TEST_F(PhysicsTest, HookThatDestroysEitherSideIsSafe) {
    for (bool other : {true, false}) {
        SCOPED_TRACE(other ? "destroys the other side" : "destroys itself");
        Build({true, false}, {false, true});
        (other ? zoneProbe->destroyOther : zoneProbe->destroySelf) = true;
        // These references turn false once their object is destroyed. They are needed because the
        // fixture's plain pointers cannot tell which side is gone.
        const ObjectRef zoneRef(zoneObject), moverRef(moverObject);
        MoveIn();
        Frames(1);
        const Entries journal = Take();
        // Only the zone's entry is required. Whether the mover's probe still hears a contact that
        // the zone's hook has broken is left open.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "Zone:Enter:Mover"), journal.end());
        EXPECT_EQ(other ? bool(moverRef) : bool(zoneRef), false);
        Frames(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(engine.physics().ContactCount(), 0u);
        // One side is already gone, so the survivor alone is destroyed here, before the next round
        // builds a new pair.
        if (zoneRef) engine.Destroy(*zoneRef);
        if (moverRef) engine.Destroy(*moverRef);
        Frames(1);
    }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestHitOnTheMaskedLayersAtAnyDistance) {
    auto box = [&](const char* name, float z, int layer) -> GameObject& {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition({0, 0, z});
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>();
        return o;
    };
    GameObject& nearBox = box("Near", 5, 0);
    box("Middle", 10, 3);
    GameObject& farBall = engine.CreateObject("Far");
    farBall.transform().SetPosition({0, 0, 5000});
    farBall.SetLayer(7);
    farBall.AddComponent<SphereCollider>().SetRadius(2);
    // Its near face is only 2.5 from the origin, closer than any box ahead, so it would win if the
    // search also looked backwards along the ray.
    box("Behind", -3, 0);

    struct Case {
        unsigned mask;
        const char* hit;
        float distance;
    };
    // Distances run to the near surface: 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5 for the unit boxes, 5000
    // - 2 = 4998 for the ball of radius 2. No object is on layer 5, so that mask finds nothing.
    const Case cases[] = {
        {~0u, "Near", 4.5f},
        {1u << 3, "Middle", 9.5f},
        {1u << 7, "Far", 4998.0f},
        {1u << 5, nullptr, 0},
    };
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << k.mask);
        RaycastHit hit;
        const bool any = engine.physics().Raycast(ray, hit, k.mask);
        ASSERT_EQ(any, k.hit != nullptr);
        // With no hit there is no collider to read, and the case has no name to compare it with.
        if (!any) continue;
        EXPECT_EQ(hit.collider->name(), k.hit);
        // The tolerance leaves room for the far ball: around 5000 neighbouring floats are already
        // about 0.0005 apart.
        EXPECT_NEAR(hit.distance, k.distance, 1e-2f);
        EXPECT_TRUE(Near(hit.point, {0, 0, k.distance}, 1e-2f));
    }
    // Switched-off colliders are not hit.
    nearBox.GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(engine.physics().Raycast(ray, hit));
    EXPECT_EQ(hit.collider->name(), "Middle");
    // The collider is switched on again first, so the inactive object is the only reason left for
    // the ray to pass through to Middle.
    nearBox.GetComponent<BoxCollider>()->SetEnabled(true);
    nearBox.SetActive(false);
    ASSERT_TRUE(engine.physics().Raycast(ray, hit));
    EXPECT_EQ(hit.collider->name(), "Middle");
}

TEST_F(PhysicsTest, RayThroughTheScreenCentreOfTheMainCameraHitsWhatIsInFront) {
    GameObject& decoy = engine.CreateObject("DecoyCamera");  // untagged: not the main camera
    decoy.AddComponent<Camera>();
    decoy.transform().SetEulerAngles({0, 180, 0});
    GameObject& cam = engine.CreateObject("Cam");
    // The main camera is found by this tag. The decoy was created first and has a Camera too, so
    // taking simply the first camera would fail the check below.
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({10, 1, -10});
    cam.transform().SetEulerAngles({0, -90, 0});  // facing -x
    auto& camera = cam.AddComponent<Camera>();
    GameObject& target = engine.CreateObject("Target");
    target.transform().SetPosition({0, 1, -10});
    target.AddComponent<BoxCollider>().SetSize(glm::vec3(2));
    ASSERT_EQ(Camera::main(), &camera);

    const glm::vec2 screen{1280, 720};
    const Ray centre = Camera::main()->ScreenPointToRay(screen * 0.5f, screen);
    EXPECT_TRUE(Near(centre.origin, {10, 1, -10}));
    EXPECT_TRUE(Near(glm::normalize(centre.direction), {-1, 0, 0}));
    RaycastHit hit;
    ASSERT_TRUE(engine.physics().Raycast(centre, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &target);
    // The camera is at x 10 and the target, 2 wide, has its near face at x 1, which makes 9.
    EXPECT_NEAR(hit.distance, 9, 1e-3f);

    // Right of centre on screen is the camera's right; the top edge is the field of view's half.
    const Ray right = camera.ScreenPointToRay({1000, 360}, screen);
    EXPECT_GT(glm::dot(glm::normalize(right.direction), cam.transform().right()), 0);
    // Screen y grows upwards, so 720 is the top edge. The camera is level, so the arcsine of the
    // unit direction's y is the ray's angle above its axis, and that must be half of fieldOfView,
    // given in degrees.
    const Ray top = camera.ScreenPointToRay({640, 720}, screen);
    const float pitch = glm::degrees(std::asin(glm::normalize(top.direction).y));
    EXPECT_NEAR(pitch, camera.fieldOfView / 2, 1e-2f);
    // Only the return value counts here; hit still holds the earlier result. At 9 away the target
    // reaches just 1 to each side, about 6 degrees off the axis, and the corner ray passes outside
    // it.
    EXPECT_FALSE(engine.physics().Raycast(camera.ScreenPointToRay({1279, 719}, screen), hit));

    // The decoy is still enabled, yet it does not step in: without an enabled tagged camera the
    // main camera is null.
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(PhysicsTest, TurnedBoxesTouchByTheirOwnShapeNotTheirBounds) {
    // A long thin trigger turned 45 degrees about y: its world bounds cover the corner regions
    // where the box itself is not. Each case puts the mover there, and then on the box.
    struct Case {
        const char* what;
        bool sphere;
        // The turned box runs along the line x = z. The point (2.5, 0, 2.5) is about 3.54 along
        // it, within the half length of 5. The point (2.5, 0, -2.5) is as far out sideways, where
        // the box is only 0.25 thick from its middle. The world bounds reach (5 + 0.25) * 0.707,
        // about 3.71, on x and z, so they take in both points.
        glm::vec3 at;
        bool touching;
    } cases[] = {
        {"sphere in a corner of the bounds", true, {2.5f, 0, -2.5f}, false},
        {"sphere on the turned box", true, {2.5f, 0, 2.5f}, true},
        {"box in a corner of the bounds", false, {2.6f, 0, -2.6f}, false},
        {"box on the turned box", false, {2.6f, 0, 2.6f}, true},
    };
    for (const auto& c : cases) {
        GameObject& zone = engine.CreateObject("Zone");
        zone.transform().SetEulerAngles({0, 45, 0});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({0.5f, 1, 10});
        zone.AddComponent<TriggerProbe>();
        GameObject& mover = engine.CreateObject("Mover");
        mover.transform().SetPosition(c.at);
        // The extra 10 degrees keep the two boxes' axes from lining up, so neither the world axes
        // nor a shared turn make the box cases easy.
        mover.transform().SetEulerAngles({0, 10, 0});
        if (c.sphere)
            mover.AddComponent<SphereCollider>().SetRadius(0.4f);
        else
            mover.AddComponent<BoxCollider>().SetSize(glm::vec3(0.6f));
        mover.AddComponent<Rigidbody>();
        Frames(1);
        const Entries heard = Take();
        // Only the zone carries a probe, so a touch gives a single entry here and not the usual
        // two.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Zone:Enter:Mover"), c.touching ? 1 : 0) << c.what;
        engine.Destroy(zone);
        engine.Destroy(mover);
        Frames(1);
        Take();
    }
}

TEST_F(PhysicsTest, SolidsMeetingABoxAreTheLiveSolidOnesOnTheMaskEachOnce) {
    auto box = [&](const char* name, glm::vec3 at, int layer) -> GameObject& {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>();
        return o;
    };
    // Props far off, so the sorted search has a real world to look through.
    for (int i = 0; i < 300; ++i) box("Filler", {100.0f + float(i % 20) * 3, 0, float(i / 20) * 3}, 9);
    GameObject& inside = box("Inside", {0, 0, 0}, 9);
    // Its low x is 3 - 0.5 = 2.5. Boxes that share just a face count as meeting, so this one is
    // expected in the results.
    GameObject& edge = box("Edge", {3, 0, 0}, 9);  // its low x is the box's high x
    GameObject& far = box("Far", {10, 0, 0}, 9);
    box("OtherLayer", {1, 0, -1}, 3);
    // Lies within the query box and on the searched layer, but must not be found, since a trigger
    // is not solid.
    box("Trigger", {0, 0, -1.5f}, 9).GetComponent<BoxCollider>()->SetTrigger(true);
    auto* off = box("Off", {1, 0, 1}, 9).GetComponent<BoxCollider>();
    off->SetEnabled(false);
    box("Inactive", {0, 0.5f, 0}, 9).SetActive(false);
    GameObject& mover = engine.CreateObject("Mover");
    mover.transform().SetPosition({0, 0, 1.5f});
    mover.SetLayer(9);
    mover.AddComponent<SphereCollider>();
    mover.AddComponent<Rigidbody>();

    const Aabb query{{-1, -1, -2}, {2.5f, 1, 2}};
    auto found = [&](unsigned mask) {
        Entries names;
        // Answering false from the visit keeps the search going to its end, and the search then
        // returns false itself.
        const bool stopped = engine.physics().ForEachSolidOverlapping(query, mask, [&](const Collider& c) {
            names.push_back(c.name());
            return false;
        });
        EXPECT_FALSE(stopped);
        // Sorting keeps duplicates, so a collider visited twice would show up as a repeated name
        // and fail the comparison.
        return Sorted(names);
    };
    struct Case {
        const char* when;
        std::function<void()> change;
        Entries onSolid, onAll;  // mask of layer 9; every layer
    };
    // The cases build on one another and must run in this order: each change acts on the world as
    // the previous case left it.
    const Case cases[] = {
        {"before the first step", [] {}, {"Edge", "Inside", "Mover"}, {"Edge", "Inside", "Mover", "OtherLayer"}},
        {"after a step", [&] { Frames(1); }, {"Edge", "Inside", "Mover"}, {"Edge", "Inside", "Mover", "OtherLayer"}},
        {"statics moved and switched on since the step",
         [&] {
             // No frame runs between these changes and the query, so it has to see the present
             // positions, not those of the last step. Far now spans x 1.5 to 2.5 and comes in,
             // Inside goes out to -10, and Edge begins at 2.4 and so still meets the box.
             far.transform().SetPosition({2, 0, 0});
             inside.transform().SetPosition({-10, 0, 0});
             edge.transform().SetPosition({2.9f, 0, 0});  // meets the box before and after
             off->SetEnabled(true);
             mover.transform().SetPosition({50, 0, 0});
         },
         {"Edge", "Far", "Off"},
         {"Edge", "Far", "Off", "OtherLayer"}},
        {"and a step later", [&] { Frames(1); }, {"Edge", "Far", "Off"}, {"Edge", "Far", "Off", "OtherLayer"}},
        {"a mover added since",
         [&] {
             // Late is searched for before any frame has run with it, so a collider must be found
             // even when no step has seen it yet.
             GameObject& late = engine.CreateObject("Late");
             late.SetLayer(9);
             late.AddComponent<SphereCollider>();
             late.AddComponent<Rigidbody>();
         },
         {"Edge", "Far", "Late", "Off"},
         {"Edge", "Far", "Late", "Off", "OtherLayer"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.when);
        k.change();
        EXPECT_EQ(found(1u << 9), k.onSolid);
        EXPECT_EQ(found(~0u), k.onAll);
        EXPECT_EQ(found(1u << 5), Entries{});
    }
    // A visit that answers true ends the search there.
    int visits = 0;
    // Several solids meet the box at this point, so a count of one shows that the search really
    // stopped at the first true.
    EXPECT_TRUE(engine.physics().ForEachSolidOverlapping(query, ~0u, [&](const Collider&) { return ++visits > 0; }));
    EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace quill::test
