/*
 * Runs animals and damage carriers through short stretches of frames and checks who is hurt, who
 * dies and where the animals walk. The fixture gives an animal a box collider, health and a body
 * template, and a carrier a rigidbody and a trigger box, so damage comes from the two overlapping
 * while frames run. Kills go to a static counter that outlives a test, so the fixture's
 * constructor resets it. Objects that may be destroyed during a run are held through ObjectRef,
 * which tests false once they are gone.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Statics.h"
#include "platform/kits/action/Animal.h"
#include "platform/kits/action/DamageCarrier.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"

namespace quill::test {
namespace {

class ActionKit : public EngineTest {
protected:
    static constexpr double kFrame = 1.0 / 60;
    ActionKit() { KillCounter::Reset(); }

    Animal& MakeAnimal(const std::string& name, glm::vec3 at, float health = 100) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize({1, 1.4f, 1.8f});
        auto& a = o.AddComponent<Animal>();
        a.health = health;
        a.body = &bodyTemplate;
        return a;
    }

    DamageCarrier& Carrier(glm::vec3 at, float damage = 100) {
        GameObject& o = engine.CreateObject("Melee");
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody>();
        auto& box = o.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({4, 2, 4});
        auto& c = o.AddComponent<DamageCarrier>();
        c.physicalDamage = damage;
        return c;
    }

    // The base class is built before this initialiser runs, so engine can already be used. The
    // template stays inactive, which also keeps it out of the count of bodies.
    GameObject& bodyTemplate = [this]() -> GameObject& {
        GameObject& t = engine.CreateObject("STAGDeath");
        t.SetActive(false);
        return t;
    }();
};

TEST_F(ActionKit, OneStrikeFellsEveryAnimalInReachButOneAFrame) {
    const ObjectRef a(&MakeAnimal("A", {0, 0, 0}).gameObject());
    const ObjectRef b(&MakeAnimal("B", {1, 0, 0}).gameObject());
    const ObjectRef c(&MakeAnimal("C", {-1, 0, 0}).gameObject());
    // The carrier's box reaches 2 to each side and the animals' outer edges lie at 1.5, so all
    // three overlap it from the start. Its damage of 100 equals their health, so one hit kills.
    Carrier({0, 0, 0});
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Frames(1, kFrame);
        seen.push_back(KillCounter::kills);
    }
    // A watcher waiting for exactly 2 sees it in some frame.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3, 3}));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(engine.FindObjectsOfType<Animal>(true).size(), 0u);
    std::vector<GameObject*> bodies;
    engine.ForEachObject([&](GameObject& o) {
        // Only active copies count; the template has neither the suffix nor the active flag.
        if (o.name() == "STAGDeath(Clone)" && o.activeSelf()) bodies.push_back(&o);
        return true;
    });
    EXPECT_EQ(bodies.size(), 3u);
}

TEST_F(ActionKit, ACarrierHurtsEachAnimalOnceAndThenGoes) {
    Animal& tough = MakeAnimal("Tough", {0, 0, 0}, 250);
    DamageCarrier& carrier = Carrier({0, 0, 0}, 100);
    const ObjectRef carrierObject(&carrier.gameObject());
    carrier.Setup(20, 5, "Player", nullptr);
    Frames(2, kFrame);
    // The loss of 125 is the carrier's 100 plus the 20 and 5 given to Setup, taken once although
    // the overlap lasts two frames.
    EXPECT_FLOAT_EQ(tough.health, 125);
    // Leaving and coming back into the carrier does not hurt again.
    tough.transform().SetPosition({20, 0, 0});
    Frames(2, kFrame);
    tough.transform().SetPosition({0, 0, 0});
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(tough.health, 125);
    // With the six frames before, this makes 96 frames or 1.6 s, by which time the carrier must
    // have removed itself.
    Frames(90, kFrame);
    EXPECT_FALSE(carrierObject);
    EXPECT_EQ(KillCounter::kills, 0);
}

TEST_F(ActionKit, AnimalsWalkUpToThePlayerAndAttack) {
    GameObject& horse = engine.CreateObject("Horse");
    horse.SetTag("Player");
    horse.transform().SetPosition({0, 0, 20});
    Animal& wolf = MakeAnimal("Wolf", {0, 0, 0});
    wolf.sightRange = 30;
    wolf.attackRange = 2.5f;
    // Ten seconds to cover 17.5 units: the horse is 20 away, inside the sight range of 30, and the
    // wolf stops at its attack range of 2.5.
    Frames(60 * 10, kFrame);
    EXPECT_NEAR(glm::distance(wolf.transform().position(), horse.transform().position()), 2.5f, 0.05f);
    // Out of sight it stays where it is.
    horse.transform().SetPosition({0, 0, 200});
    const glm::vec3 at = wolf.transform().position();
    Frames(60, kFrame);
    EXPECT_TRUE(Near(wolf.transform().position(), at));
}

TEST_F(ActionKit, AnAnimalGoesForItsTargetTagAndPlaysItsOwnStates) {
    GameObject& horse = engine.CreateObject("Horse");
    horse.SetTag("Player");
    horse.transform().SetPosition({0, 0, 10});
    GameObject& dog = engine.CreateObject("Dog");
    dog.SetTag("Pet");
    // Pet and player are equally far away, at right angles, so the direction of the walk shows
    // which one is the target.
    dog.transform().SetPosition({10, 0, 0});
    Animal& wolf = MakeAnimal("Wolf", {0, 0, 0});
    wolf.targetTag = "Pet";
    wolf.walkState = "Prowl";
    wolf.attackState = "Snap";
    auto& animator = wolf.gameObject().AddComponent<Animator>();
    for (const char* state : {"Prowl", "Snap"}) animator.states.push_back({.name = state, .loop = true});
    // Half a second: long enough to be under way, too short to have arrived.
    Frames(30, kFrame);
    EXPECT_EQ(animator.state(), "Prowl");
    EXPECT_GT(wolf.transform().position().x, 0.5f) << "walks toward the pet";
    EXPECT_NEAR(wolf.transform().position().z, 0, 1e-4f) << "not toward the player";
    Frames(60 * 5, kFrame);
    EXPECT_EQ(animator.state(), "Snap");
    EXPECT_NEAR(glm::distance(wolf.transform().position(), dog.transform().position()), wolf.attackRange, 0.05f);
}

TEST_F(ActionKit, TheKillCounterStartsOverOnRestart) {
    // Starts from a value other than zero, so the reset has something to undo.
    KillCounter::kills = 4;
    Statics::ResetAll();
    EXPECT_EQ(KillCounter::kills, 0);
}

}  // namespace
}  // namespace quill::test
