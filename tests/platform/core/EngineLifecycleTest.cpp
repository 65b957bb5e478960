// Object and component life cycles, deferred destruction, the object tree, copies, finding
// and what a scene load keeps.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/SceneLibrary.h"
#include "platform/physics/Collider.h"

namespace quill::test {

// Writes every hook it receives into the journal as "Object:Hook".
class LifeProbe : public Component {
public:
    // The probe that woke last. It is static and outlives a test's engine, so the fixture resets
    // it; being a Ref, it reads none once its probe is destroyed.
    static inline Ref<LifeProbe> instance;
    // Derived probes override this and call it first, so their journals still show the Awake entry
    // before they do anything else.
    void Awake() override {
        instance = this;
        Note(name() + ":Awake");
    }
    void OnEnable() override { Note(name() + ":OnEnable"); }
    void Start() override { Note(name() + ":Start"); }
    void Update() override { Note(name() + ":Update"); }
    void LateUpdate() override { Note(name() + ":LateUpdate"); }
    void OnDisable() override { Note(name() + ":OnDisable"); }
    void OnDestroy() override { Note(name() + ":OnDestroy"); }
    // One hook serves both directions, and the journal tells them apart as Pause and Resume.
    void OnApplicationPause(bool paused) override { Note(name() + (paused ? ":Pause" : ":Resume")); }
};
QUILL_COMPONENT(LifeProbe)

// Runs a test's action from inside a frame.
class FrameAction : public Component {
public:
    // Set by the test after the component has been added, so it is first called in the next
    // frame's Update.
    std::function<void(FrameAction&)> onUpdate;
    void Update() override {
        // The action is moved out of the field before it runs, so it runs once only, and an action
        // may set a new one for a later frame.
        if (auto action = std::exchange(onUpdate, nullptr)) action(*this);
    }
};
QUILL_COMPONENT(FrameAction)

class DestroysObjectInAwake : public LifeProbe {
public:
    void Awake() override {
        LifeProbe::Awake();
        // The request comes while the engine is still in the middle of waking the object, before
        // OnEnable has had its turn.
        Engine::Get().Destroy(gameObject());
    }
};
QUILL_COMPONENT(DestroysObjectInAwake)

class DestroysSelfInAwake : public LifeProbe {
public:
    void Awake() override {
        LifeProbe::Awake();
        // Only the component is given up here; its object lives on, which the test checks
        // separately.
        Engine::Get().Destroy(*this);
    }
};
QUILL_COMPONENT(DestroysSelfInAwake)

// Fields that an Instantiate copy must point into the copy, or leave alone when outside.
class CopyProbe : public Component {
public:
    int count = 0;
    ObjectRef inside;
    ObjectRef outside;
    Ref<CopyProbe> insideComponent;
    Ref<CopyProbe> outsideComponent;
    // All five fields are declared, covering a plain value and both kinds of reference, each kind
    // once for a target inside the copied subtree and once for one outside.
    static void Declare(TypeBuilder<CopyProbe>& d) {
        d.Field("count", &CopyProbe::count)
            .Field("inside", &CopyProbe::inside)
            .Field("outside", &CopyProbe::outside)
            .Field("insideComponent", &CopyProbe::insideComponent)
            .Field("outsideComponent", &CopyProbe::outsideComponent);
    }
};
QUILL_COMPONENT(CopyProbe)

// Asks for a scene load from Awake or from OnEnable, as a loading panel does.
class LoadsSceneOnWake : public LifeProbe {
public:
    // Empty means that no load is asked for.
    std::string scene;
    // Picks the hook that makes the request, so one type covers both moments of waking.
    bool fromOnEnable = false;
    void Awake() override {
        LifeProbe::Awake();
        if (!fromOnEnable && !scene.empty()) Engine::Get().LoadScene(scene);
    }
    void OnEnable() override {
        LifeProbe::OnEnable();
        if (fromOnEnable && !scene.empty()) Engine::Get().LoadScene(scene);
    }
    // Declaring the fields lets a scene file set them; the test's Outer scene gives both, and they
    // must be in place before Awake reads them.
    static void Declare(TypeBuilder<LoadsSceneOnWake>& d) {
        d.Field("scene", &LoadsSceneOnWake::scene).Field("fromOnEnable", &LoadsSceneOnWake::fromOnEnable);
    }
};
QUILL_COMPONENT(LoadsSceneOnWake)

namespace {

using Entries = std::vector<std::string>;

class EngineLifecycleTest : public EngineTest {
protected:
    // Runs before the base class takes the engine down, so no reference to this test's probes is
    // carried into the next test.
    ~EngineLifecycleTest() override { LifeProbe::instance.Reset(); }
};

TEST_F(EngineLifecycleTest, NewComponentAwakesAndEnablesAtOnceAndStartsOnceBeforeItsFirstUpdate) {
    GameObject& o = engine.CreateObject("A");
    o.AddComponent<LifeProbe>();
    // No frame has run yet: both hooks ran inside AddComponent.
    EXPECT_EQ(Take(), (Entries{"A:Awake", "A:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"A:Start", "A:Update", "A:LateUpdate"}));
    Frames(2);
    // Start is missing from the second and third frames, so it ran once only.
    EXPECT_EQ(Take(), (Entries{"A:Update", "A:LateUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(EngineLifecycleTest, AwakeWaitsUntilTheObjectIsFirstActiveInTheHierarchy) {
    GameObject& parent = engine.CreateObject("P");
    // Switched off before the child exists, so the child has never been active in the hierarchy
    // when its probe is added.
    parent.SetActive(false);
    GameObject& child = engine.CreateObject("C", &parent);
    child.AddComponent<LifeProbe>();
    // The child's own flag stays on. Only its state in the hierarchy follows the parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(3);
    EXPECT_TRUE(Take().empty());

    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // Waking happens inside SetActive on the parent, with no frame in between.
    EXPECT_EQ(Take(), (Entries{"C:Awake", "C:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"C:Start", "C:Update", "C:LateUpdate"}));

    // A second activation enables again but never wakes or starts a second time.
    parent.SetActive(false);
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"C:OnDisable", "C:OnEnable", "C:Update", "C:LateUpdate"}));
}

TEST_F(EngineLifecycleTest, SwitchingOffStopsUpdatesAndSwitchingOnResumesThem) {
    // Three ways to switch a component off, each of which must produce the same hooks in the same
    // order.
    struct Case {
        const char* what;
        std::function<void(GameObject& parent, GameObject& self, Component& c, bool on)> set;
    };
    const Case cases[] = {
        {"own active flag", [](GameObject&, GameObject& self, Component&, bool on) { self.SetActive(on); }},
        {"parent's active flag", [](GameObject& parent, GameObject&, Component&, bool on) { parent.SetActive(on); }},
        {"component enabled flag", [](GameObject&, GameObject&, Component& c, bool on) { c.SetEnabled(on); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject& parent = engine.CreateObject("P");
        GameObject& self = engine.CreateObject("S", &parent);
        auto& probe = self.AddComponent<LifeProbe>();
        Frames(1);
        // Drops the waking, the start and the first update, so that the entries below come from
        // the switch alone.
        Take();

        k.set(parent, self, probe, false);
        EXPECT_EQ(Take(), (Entries{"S:OnDisable"}));
        // Repeating the current state must not send OnDisable a second time.
        k.set(parent, self, probe, false);  // no change, no hook
        Frames(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_FALSE(probe.isActiveAndEnabled());

        k.set(parent, self, probe, true);
        EXPECT_EQ(Take(), (Entries{"S:OnEnable"}));
        Frames(1);
        // Start does not come back after switching on again.
        EXPECT_EQ(Take(), (Entries{"S:Update", "S:LateUpdate"}));
        // A probe left alive would write into the next case's journal. The frame carries out the
        // destruction, and the Take after it discards the hooks that this causes.
        engine.Destroy(parent);
        Frames(1);
        Take();
    }
}

TEST_F(EngineLifecycleTest, ComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOnAgain) {
    GameObject& o = engine.CreateObject("A");
    auto& probe = o.AddComponent<LifeProbe>();
    probe.SetEnabled(false);
    Frames(2);
    // The component was enabled and disabled before a frame ran, so two frames pass without a
    // Start.
    EXPECT_EQ(Take(), (Entries{"A:Awake", "A:OnEnable", "A:OnDisable"}));
    probe.SetEnabled(true);
    Frames(1);
    // Start is tied to the first update, not to the first OnEnable, so it comes now, after the
    // second one.
    EXPECT_EQ(Take(), (Entries{"A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(EngineLifecycleTest, ComponentAddedDuringAFrameStartsAndUpdatesFromTheNextFrame) {
    GameObject& host = engine.CreateObject("Host");
    GameObject& target = engine.CreateObject("B");
    // The probe is added in the middle of the host's Update. It wakes at once but gets neither
    // Update nor LateUpdate in that frame.
    host.AddComponent<FrameAction>().onUpdate = [&](FrameAction&) { target.AddComponent<LifeProbe>(); };
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"B:Awake", "B:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Entries{"B:Start", "B:Update", "B:LateUpdate"}));
}

TEST_F(EngineLifecycleTest, DestructionWaitsForTheEndOfTheFrameThenEveryReferenceReadsNone) {
    GameObject& victim = engine.CreateObject("V");
    GameObject& child = engine.CreateObject("VChild", &victim);
    auto& probe = victim.AddComponent<LifeProbe>();
    child.AddComponent<BoxCollider>();
    // These references are taken while everything is alive. After the destruction only they may be
    // asked, since the plain C++ references to the same objects then dangle.
    const ObjectRef victimRef(&victim);
    const ObjectRef childRef(&child);
    const Ref<LifeProbe> probeRef(&probe);
    ASSERT_EQ(LifeProbe::instance.get(), &probe);
    Frames(1);
    Take();

    bool aliveRightAfterDestroy = false;
    engine.CreateObject("Killer").AddComponent<FrameAction>().onUpdate = [&](FrameAction&) {
        engine.Destroy(*victimRef);
        // Right after the request the object, its component and its child must all still be
        // reachable.
        aliveRightAfterDestroy = victimRef && probeRef && childRef;
        Note("destroy requested");
    };
    Frames(1);
    EXPECT_TRUE(aliveRightAfterDestroy);
    // The victim may also have updated in this frame, so the test checks the places of certain
    // entries instead of comparing the whole journal.
    const Entries journal = Take();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "V:OnDestroy");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "V:OnDisable"), journal.end());
    // The hooks must follow the request, which shows that Destroy itself does not run them.
    EXPECT_LT(std::find(journal.begin(), journal.end(), "destroy requested"),
              std::find(journal.begin(), journal.end(), "V:OnDisable"));

    EXPECT_FALSE(victimRef);
    // The child was never destroyed by name; it goes with its parent, and so does its collider,
    // which the search below no longer finds even among inactive objects.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    // Nobody cleared this static reference. It reads none because its probe is gone.
    EXPECT_FALSE(LifeProbe::instance);
    EXPECT_EQ(engine.FindRoot("V"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<BoxCollider>(true), nullptr);
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

// Writes the names of the scene's roots into the journal when destroyed.
class RootsOnDestroy : public Component {
public:
    // The list ends in a space after the last name, and the expected texts include it.
    void OnDestroy() override {
        std::string names;
        for (GameObject* root : Engine::Get().Roots()) names += root->name() + " ";
        Note(name() + " sees " + names);
    }
};
QUILL_COMPONENT(RootsOnDestroy)

TEST_F(EngineLifecycleTest, RootsDestroyedTogetherLeaveTheRootsOneByOneAndTheRestKeepTheirOrder) {
    for (const char* name : {"A", "B", "C", "D", "E"}) engine.CreateObject(name).AddComponent<RootsOnDestroy>();
    Frames(1);
    // The order of the requests differs from the order of the roots, so the journal shows that
    // destruction follows the requests: D, B, A.
    for (const char* name : {"D", "B", "A"}) engine.Destroy(*engine.FindRoot(name));
    Frames(1);
    // Each sees the roots destroyed before it gone, and itself and those still waiting there.
    EXPECT_EQ(Take(), (Entries{"D sees A B C D E ", "B sees A B C E ", "A sees A C E "}));
    std::vector<std::string> left;
    for (GameObject* root : engine.Roots()) left.push_back(root->name());
    // Removing three roots from the front and middle must not reorder the two that stay.
    EXPECT_EQ(left, (std::vector<std::string>{"C", "E"}));
    // A root made after the flush goes last, and the rest can still be destroyed.
    engine.CreateObject("F");
    // C now stands first, although it was third at the start, so this removal depends on positions
    // having been brought up to date.
    engine.Destroy(*engine.FindRoot("C"));
    Frames(1);
    left.clear();
    for (GameObject* root : engine.Roots()) left.push_back(root->name());
    EXPECT_EQ(left, (std::vector<std::string>{"E", "F"}));
}

TEST_F(EngineLifecycleTest, DestroyingOneComponentLeavesItsObjectAndTheOtherComponents) {
    GameObject& o = engine.CreateObject("A");
    auto& probe = o.AddComponent<LifeProbe>();
    auto& box = o.AddComponent<BoxCollider>();
    const Ref<LifeProbe> probeRef(&probe);
    Frames(1);
    Take();
    engine.Destroy(probe);
    // The component lives until the frame ends, but searches leave it out from the moment of the
    // request.
    EXPECT_EQ(o.GetComponent<LifeProbe>(), nullptr) << "a component on its way out is not found";
    Frames(1);
    // There is no Update entry: a component waiting for destruction is skipped by the frame that
    // removes it.
    EXPECT_EQ(Take(), (Entries{"A:OnDisable", "A:OnDestroy"}));
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(o.GetComponent<BoxCollider>(), &box);
    EXPECT_TRUE(ObjectRef(&o));
}

TEST_F(EngineLifecycleTest, DestroyInAwakePreventsStartAndUpdate) {
    GameObject& a = engine.CreateObject("A");
    const ObjectRef aRef(&a);
    // AddComponent wakes the probe at once, so the request to destroy A arrives while AddComponent
    // is still running.
    a.AddComponent<DestroysObjectInAwake>();
    GameObject& b = engine.CreateObject("B");
    b.AddComponent<DestroysSelfInAwake>();
    // The same through an activation rather than AddComponent.
    GameObject& c = engine.CreateObject("C");
    c.SetActive(false);
    // C is inactive, so Awake, and with it the request, waits for SetActive(true) below.
    c.AddComponent<DestroysObjectInAwake>();
    c.SetActive(true);
    Frames(3);
    const Entries journal = Take();
    for (const char* hook : {"Start", "Update", "LateUpdate"})
        for (const char* who : {"A", "B", "C"})
            EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(who) + ":" + hook), 0) << who << hook;
    // Each has been awake, so each is owed its OnDestroy, exactly once even though the request
    // came so early.
    for (const char* who : {"A", "B", "C"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(who) + ":OnDestroy"), 1) << who;
    EXPECT_FALSE(aRef);
    // The search by base type would find the derived probe. B itself is still there to be asked,
    // because only its component was destroyed.
    EXPECT_EQ(b.GetComponent<LifeProbe>(), nullptr);
}

TEST_F(EngineLifecycleTest, ChildrenKeepTheirOrderAndAreAddressedByIndex) {
    GameObject& p = engine.CreateObject("P");
    GameObject& a = engine.CreateObject("A", &p);
    GameObject& b = engine.CreateObject("B", &p);
    GameObject& c = engine.CreateObject("C", &p);
    GameObject& elsewhere = engine.CreateObject("Elsewhere");
    ASSERT_EQ(p.childCount(), 3);
    EXPECT_EQ(p.GetChild(0), &a);
    EXPECT_EQ(p.GetChild(1), &b);
    EXPECT_EQ(p.GetChild(2), &c);
    // An index outside 0 to 2 gives null on either side.
    EXPECT_EQ(p.GetChild(3), nullptr);
    EXPECT_EQ(p.GetChild(-1), nullptr);
    EXPECT_EQ(c.SiblingIndex(), 2);
    EXPECT_EQ(&c.root(), &p);

    b.SetParent(&elsewhere);
    // With B gone the gap closes, and C moves from index 2 to 1.
    EXPECT_EQ(p.GetChild(1), &c);
    EXPECT_EQ(&b.root(), &elsewhere);
    b.SetParent(&p);  // a returning child goes last
    EXPECT_EQ(p.GetChild(2), &b);
    p.SetParent(&b);  // into its own subtree: refused
    // Accepting the move would have made P and B each other's ancestor, a loop with no root. P
    // stays a root instead.
    EXPECT_EQ(p.parent(), nullptr);

    engine.Destroy(a);
    Frames(1);
    // A leaves the child list only when the frame carries out its destruction, after which C and B
    // move up without changing order.
    ASSERT_EQ(p.childCount(), 2);
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(p.GetChild(1), &b);
}

TEST_F(EngineLifecycleTest, ReparentingIntoAnInactiveParentDisablesAndOutWakes) {
    GameObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    GameObject& o = engine.CreateObject("O", &off);
    // Off is inactive, so the probe sleeps and nothing is written yet.
    o.AddComponent<LifeProbe>();
    o.SetParent(nullptr);
    // Moving to the top level makes O active for the first time, and it wakes inside SetParent.
    EXPECT_EQ(Take(), (Entries{"O:Awake", "O:OnEnable"}));
    o.SetParent(&off);
    // No frame has run, so the probe is disabled without ever having started.
    EXPECT_EQ(Take(), (Entries{"O:OnDisable"}));
}

TEST_F(EngineLifecycleTest, InstantiateCopiesTheSubtreeAndPointsInsideReferencesAtTheCopies) {
    GameObject& outside = engine.CreateObject("Outside");
    auto& outsideProbe = outside.AddComponent<CopyProbe>();
    GameObject& original = engine.CreateObject("Enemy");
    original.SetTag("Enemy");
    original.SetLayer(4);
    original.transform().SetLocalPosition({1, 2, 3});
    GameObject& gun = engine.CreateObject("Gun", &original);
    // Hat is switched off so that the test can see a child's own active flag being copied.
    engine.CreateObject("Hat", &original).SetActive(false);
    auto& gunProbe = gun.AddComponent<CopyProbe>();
    auto& probe = original.AddComponent<CopyProbe>();
    probe.count = 7;
    probe.inside = &gun;
    probe.insideComponent = &gunProbe;
    probe.outside = &outside;
    probe.outsideComponent = &outsideProbe;
    gunProbe.inside = &original;  // a reference back up to the copied root
    original.AddComponent<LifeProbe>();
    // Clears the original's own waking, so the next entries belong to the copy.
    Take();

    GameObject& copy = engine.Instantiate(original);
    // Only the copied root gets the suffix; the child below is still called plain "Gun".
    EXPECT_EQ(copy.name(), "Enemy(Clone)");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 4);
    EXPECT_TRUE(Near(copy.transform().position(), {1, 2, 3}));
    // The copy wakes inside Instantiate, and under its new name already.
    EXPECT_EQ(Take(), (Entries{"Enemy(Clone):Awake", "Enemy(Clone):OnEnable"}));
    ASSERT_EQ(copy.childCount(), 2);
    GameObject* copiedGun = copy.GetChild(0);
    EXPECT_EQ(copiedGun->name(), "Gun");
    EXPECT_NE(copiedGun, &gun);
    EXPECT_FALSE(copy.GetChild(1)->activeSelf());

    auto* copied = copy.GetComponent<CopyProbe>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, &probe);
    EXPECT_EQ(copied->count, 7);
    // A reference to the original gun must become one to the copied gun. Left alone, both enemies
    // would share one gun.
    EXPECT_EQ(copied->inside.get(), copiedGun);
    EXPECT_EQ(copied->insideComponent.get(), copiedGun->GetComponent<CopyProbe>());
    // The redirection also works upwards, from a child's component to the copied root.
    EXPECT_EQ(copiedGun->GetComponent<CopyProbe>()->inside.get(), &copy);
    EXPECT_EQ(copied->outside.get(), &outside);
    EXPECT_EQ(copied->outsideComponent.get(), &outsideProbe);
    // The original is untouched.
    EXPECT_EQ(probe.inside.get(), &gun);
    EXPECT_EQ(original.childCount(), 2);

    // The given position replaces the original's (1, 2, 3), and the copy goes under the given
    // parent.
    GameObject& placed = engine.Instantiate(original, {5, 0, 0}, QuatFromEuler({0, 90, 0}), &outside);
    EXPECT_EQ(placed.parent(), &outside);
    EXPECT_TRUE(Near(placed.transform().position(), {5, 0, 0}));
}

TEST_F(EngineLifecycleTest, CopyOfAnInactiveObjectStaysAsleepUntilActivated) {
    GameObject& original = engine.CreateObject("T");
    original.AddComponent<LifeProbe>();
    // The original has already been awake when it is switched off, and that history must not pass
    // to the copy, which still gets its own Awake.
    original.SetActive(false);
    Take();
    GameObject& copy = engine.Instantiate(original);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    copy.SetActive(true);
    EXPECT_EQ(Take(), (Entries{"T(Clone):Awake", "T(Clone):OnEnable"}));
}

TEST_F(EngineLifecycleTest, FindWithTagSeesOnlyActiveObjects) {
    GameObject& hidden = engine.CreateObject("Hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    GameObject& parentOff = engine.CreateObject("ParentOff");
    parentOff.SetActive(false);
    engine.CreateObject("UnderOff", &parentOff).SetTag("Player");
    // Hidden is off itself and UnderOff is off through its parent, so both ways of being inactive
    // count.
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);

    GameObject& shown = engine.CreateObject("Shown");
    shown.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &shown);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 1u);
    hidden.SetActive(true);
    // Hidden was created before Shown, so it comes first once it is active.
    EXPECT_EQ(engine.FindWithTag("Player"), &hidden) << "scene order decides between active ones";
    EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 2u);
    engine.Destroy(hidden);
    // No frame has run since Destroy; the search passes over Hidden at once.
    EXPECT_EQ(engine.FindWithTag("Player"), &shown) << "an object on its way out is not found";
}

TEST_F(EngineLifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAskedAndMatchesDerivedTypes) {
    GameObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    auto& hiddenBox = off.AddComponent<BoxCollider>();
    EXPECT_EQ(engine.FindObjectOfType<BoxCollider>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<BoxCollider>(true), &hiddenBox);

    GameObject& on = engine.CreateObject("On");
    auto& sphere = on.AddComponent<SphereCollider>();
    // The search names the base type and finds the sphere. The box on the inactive object is
    // passed over.
    EXPECT_EQ(engine.FindObjectOfType<Collider>(), &sphere);
    // Asked to include inactive objects, the same search finds both the box and the sphere.
    EXPECT_EQ(engine.FindObjectsOfType<Collider>(true).size(), 2u);
    engine.Destroy(sphere);
    // The sphere is waiting for destruction and the box is inactive, so nothing is left to find.
    EXPECT_EQ(engine.FindObjectOfType<Collider>(), nullptr);
}

TEST_F(EngineLifecycleTest, PauseAndResumeReachOnlyActiveEnabledComponents) {
    engine.CreateObject("On").AddComponent<LifeProbe>();
    engine.CreateObject("Disabled").AddComponent<LifeProbe>().SetEnabled(false);
    GameObject& off = engine.CreateObject("Off");
    off.AddComponent<LifeProbe>();
    off.SetActive(false);
    // The setup's own waking and disabling would otherwise stand in front of the pause entries.
    Take();
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    // The hooks arrive during the calls, without a frame. The component that is disabled and the
    // one on the inactive object stay silent.
    EXPECT_EQ(Take(), (Entries{"On:Pause", "On:Resume"}));
}

TEST_F(EngineLifecycleTest, ComponentsAreFoundOnTheObjectItsChildrenAndItsParents) {
    GameObject& root = engine.CreateObject("Root");
    GameObject& mid = engine.CreateObject("Mid", &root);
    GameObject& leaf = engine.CreateObject("Leaf", &mid);
    GameObject& hidden = engine.CreateObject("Hidden", &root);
    auto& rootBox = root.AddComponent<BoxCollider>();
    auto& leafSphere = leaf.AddComponent<SphereCollider>();
    auto& hiddenProbe = hidden.AddComponent<CopyProbe>();
    hidden.SetActive(false);
    EXPECT_EQ(leaf.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<BoxCollider>(), &rootBox);
    EXPECT_EQ(root.GetComponentInChildren<SphereCollider>(), &leafSphere);
    EXPECT_EQ(root.GetComponentInChildren<Collider>(), &rootBox) << "the object itself comes first";
    // Hidden is inactive and is searched only on request, as the next check does.
    EXPECT_EQ(root.GetComponentInChildren<CopyProbe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<CopyProbe>(true), &hiddenProbe);
    std::vector<Collider*> all;
    root.GetComponentsInChildren(all);
    // The two are the root's box and the leaf's sphere; the search takes in the object itself and
    // goes down more than one level.
    EXPECT_EQ(all.size(), 2u);
    // Asked of a component, the search starts from the object that carries it.
    EXPECT_EQ(leafSphere.GetComponentInParent<BoxCollider>(), &rootBox);
}

TEST_F(EngineLifecycleTest, SceneLoadKeepsMarkedObjectsTimeScaleAndListenerVolumeAndDropsTheRest) {
    ASSERT_TRUE(engine.scenes().SetDirectory(std::string(QUILL_TEST_DATA) + "/platform/fixtures"));
    GameObject& kept = engine.CreateObject("Kept");
    GameObject& keptChild = engine.CreateObject("KeptChild", &kept);
    engine.DontDestroyOnLoad(keptChild);  // keeps its whole root
    keptChild.AddComponent<LifeProbe>();
    GameObject& dropped = engine.CreateObject("Dropped");
    dropped.AddComponent<LifeProbe>();
    const ObjectRef keptRef(&kept), droppedRef(&dropped);
    // 0.5 and 0.25 have exact binary values, so the comparisons after the load can be exact.
    engine.SetTimeScale(0.5);
    engine.listenerVolume = 0.25;
    Frames(1);
    Take();

    // Asked for during a frame, the load happens when the frame ends.
    engine.CreateObject("Loader").AddComponent<FrameAction>().onUpdate = [&](FrameAction&) {
        // The request comes from within Update. Loading at once would destroy the very component
        // whose action is running, so the name must still be the old one on the next line.
        engine.LoadScene("EngineEmpty");
        Note(engine.activeSceneName() == "EngineEmpty" ? "loaded at once" : "load pending");
    };
    Frames(1);
    const Entries journal = Take();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "load pending"), journal.end());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Dropped:OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "KeptChild:OnDestroy"), 0);
    EXPECT_EQ(engine.activeSceneName(), "EngineEmpty");
    // The scene's place in the directory's list, counted from zero; entry 0 is loaded by number
    // further down.
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    // The loader was not marked to be kept, so it goes with the old scene, as Dropped does.
    EXPECT_EQ(engine.FindRoot("Loader"), nullptr);
    EXPECT_NE(engine.FindRoot("Empty"), nullptr);
    EXPECT_EQ(engine.timeScale(), 0.5);
    EXPECT_EQ(engine.listenerVolume, 0.25);
    Frames(1);
    // There is no Awake, OnEnable or Start here: a kept component carries on and is not set up
    // again.
    EXPECT_EQ(Take(), (Entries{"KeptChild:Update", "KeptChild:LateUpdate"}));

    // By position in the scene list, and a name that is not there leaves everything as it was.
    engine.LoadScene(0);
    // Outside a frame the load is done by the time LoadScene returns.
    EXPECT_EQ(engine.activeSceneName(), "EngineFixtureScene");
    engine.LoadScene("NoSuchScene");
    engine.LoadScene(9);
    // Both an unknown name and an index past the end leave the current scene in place and write to
    // the log.
    EXPECT_EQ(engine.activeSceneName(), "EngineFixtureScene");
    EXPECT_TRUE(Logged("NoSuchScene"));
    EXPECT_TRUE(Logged("build index 9"));
    EXPECT_TRUE(keptRef);
}

// A scene that asks for another while it wakes: the outer load finishes waking all its objects
// first, then the asked-for scene replaces it, whether the outer load ran between frames or at
// the end of a frame. A scene that loads itself keeps loading without hanging the frame loop.
TEST_F(EngineLifecycleTest, LoadAskedForWhileASceneWakesHappensWhenThatLoadHasFinished) {
    // WriteScene returns the file's path, and its parent is the temporary folder that serves as
    // the scene directory. The list names all three scenes; their files follow.
    const auto dir = WriteScene("scenes.json", R"({ "scenes": ["Outer", "Inner", "Again"] })").parent_path();
    WriteScene("Inner.json",
               R"({ "objects": [ { "name": "InnerRoot", "components": [ { "type": "LifeProbe" } ] } ] })");
    WriteScene(
        "Again.json",
        R"({ "objects": [ { "name": "Again", "components": [ { "type": "LoadsSceneOnWake", "scene": "Again" } ] } ] })");
    // The hook's name is just a label for failure messages. The two flags choose which hook asks
    // for the inner scene and whether the outer load runs at the end of a frame.
    struct Case {
        const char* hook;
        bool fromOnEnable;
        bool fromFrame;
    };
    for (const Case& c : {Case{"Awake", false, false}, Case{"OnEnable", true, false}, Case{"Awake", false, true},
                          Case{"OnEnable", true, true}}) {
        SCOPED_TRACE(std::string(c.hook) + (c.fromFrame ? " at a frame's end" : " between frames"));
        // Outer is rewritten for each case, with the flag put into its text. Second comes after
        // Loader, so it is still asleep when the request is made from Loader's Awake.
        WriteScene("Outer.json", std::string(R"({ "objects": [
            { "name": "Loader", "components": [ { "type": "LoadsSceneOnWake", "scene": "Inner", "fromOnEnable": )") +
                                     (c.fromOnEnable ? "true" : "false") + R"( } ] },
            { "name": "Second", "components": [ { "type": "LifeProbe" } ] } ] })");
        ASSERT_TRUE(engine.scenes().SetDirectory(dir));
        // Discards what the previous case left, whose entries have the same names.
        Take();
        if (c.fromFrame) {
            engine.CreateObject("Asker").AddComponent<FrameAction>().onUpdate = [&](FrameAction&) {
                engine.LoadScene("Outer");
            };
            // One frame is enough: the outer load and the inner one it asks for both happen at its
            // end.
            Frames(1);
        } else {
            engine.LoadScene("Outer");
        }
        const Entries journal = Take();
        // Gives the index of an entry's first occurrence, or the journal's size if it is absent.
        auto at = [&](const std::string& entry) {
            return std::find(journal.begin(), journal.end(), entry) - journal.begin();
        };
        // An absent entry counts as lying past the end, so Second's waking is asserted before
        // positions are compared. InnerRoot's presence is checked through FindRoot below.
        ASSERT_LT(at("Second:OnEnable"), std::ptrdiff_t(journal.size())) << "the outer scene wakes whole";
        EXPECT_LT(at("Second:OnEnable"), at("Second:OnDestroy"));
        // The whole order is: the outer scene wakes, the outer scene is destroyed, the inner scene
        // wakes.
        EXPECT_LT(at("Second:OnDestroy"), at("InnerRoot:Awake"));
        EXPECT_EQ(engine.activeSceneName(), "Inner");
        EXPECT_EQ(engine.FindRoot("Second"), nullptr);
        EXPECT_NE(engine.FindRoot("InnerRoot"), nullptr);
    }

    // Waking this scene asks for the same scene again, so the call returns only if such requests
    // are not followed without end.
    engine.LoadScene("Again");
    EXPECT_EQ(engine.activeSceneName(), "Again");
    // Each frame must come to an end as well, with a loaded scene in place afterwards.
    Frames(2);
    EXPECT_EQ(engine.activeSceneName(), "Again");
    EXPECT_NE(engine.FindRoot("Again"), nullptr);
}

}  // namespace
}  // namespace quill::test
