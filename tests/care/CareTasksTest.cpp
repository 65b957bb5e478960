/*
 * Plays the care scene's tasks in simulated time and checks what the scene then shows: active
 * objects, enabled components, animator states, positions and coins. Tests put saved keys in place
 * before Controller(), and build scripted objects dormant so that their fields are filled before
 * Wake lets them run. Delays are measured by running to just short of the moment and then a little
 * past it. The saved progress, the static kill count and the controller's ended state are shared
 * between the scripts, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "care/CareFixture.h"
#include "care/CheckPointLast.h"
#include "care/CheckPointsCrossing.h"
#include "care/DeathBody.h"
#include "care/Death_Count.h"
#include "care/DogBathing.h"
#include "care/Grass_Eaten.h"
#include "care/RotateCam_Around.h"
#include "care/Rotate_Cam_EndCutScene.h"
#include "care/SweepRig.h"
#include "care/TouchDrag.h"
#include "care/TouchDragWater.h"
#include "care/Water_Drinking.h"
#include "care/arrowsurvivalcare.h"
#include "platform/core/Time.h"
#include "platform/kits/action/DamageCarrier.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/InputEventListener.h"
#include "platform/kits/horse/MobileJoystick.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "progress/SavedProgress.h"

namespace quill::test {
namespace {

using CareTasks = CareTest;

// The attack controller with slot 1 chosen, a melee template and the horse's controls.
// Ridden, the chosen horse is out from the first frame as in the care scene: its locomotion
// plays the horse's animator and takes the on-screen stick, which a finger can drag.
class Strike : public CareTest {
protected:
    // The saved slot is written before Controller() and the first frame, so both controllers start
    // with horse 1. The slot is bought for the ridden kind alone; otherwise a test that needs the
    // horse in the world has to show it itself.
    explicit Strike(bool ridden = false) {
        PlayerPrefs::SetInt(SavedProgress::HorseIndex, 1);
        if (ridden) {
            PlayerPrefs::SetInt(SavedProgress::SlotKey(SavedProgress::HorseBought, 1), 1);
            GameObject& canvas = Object("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& o = Object("Joystick", true, &canvas);
            auto& rect = o.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0, 0};
            rect.anchoredPosition = {200, 200};
            rect.sizeDelta = {200, 200};
            o.AddComponent<Image>();
            stick = &o.AddComponent<MobileJoystick>();
        }
        care = &Controller();
        for (GameObject* h : horses) {
            auto& locomotion = h->AddComponent<HorseLocomotion>();
            auto& listener = h->AddComponent<InputEventListener>();
            // The plain horses keep both components, since tests switch and read them, but get no
            // animator or stick, so their locomotion cannot play over the state a test looks at.
            if (!ridden) continue;
            locomotion.animator = h->GetComponent<Animator>();
            locomotion.mounted = true;
            listener.joystick = stick;
        }
        GameObject& melee = engine.CreateDormant("Melee", nullptr);
        melee.AddComponent<DamageCarrier>();
        melee.SetActive(false);
        engine.Wake(melee);
        GameObject& o = engine.CreateDormant("Attack", nullptr);
        attack = &o.AddComponent<Horse_Attack>();
        attack->melee = &melee;
        // Horses and AttackPoints run in parallel: the same index gives a horse and its third
        // child, the point where its carrier appears. Both lists must be full before the wake
        // below.
        for (GameObject* h : horses) {
            attack->Horses.push_back(h);
            attack->AttackPoints.push_back(h->GetChild(2));
        }
        engine.Wake(o);
        Frames(1, kFrame);
        // Moved after the first frame, when the start's own placing is over. The carrier and water
        // tests count on this spot.
        horses[1]->transform().SetPosition({5, 0, 0});
    }

    // Counts the copies that are out. The template lacks the name's suffix and so is left out;
    // returning true lets the walk go on to the next object.
    int Carriers() const {
        int n = 0;
        engine.ForEachObject([&](GameObject& o) {
            n += o.name() == "Melee(Clone)" && o.activeSelf();
            return true;
        });
        return n;
    }
    bool Locomotion() const { return horses[1]->GetComponent<Animator>()->GetBool("Locomotion"); }

    GameManagerSurvivalCare* care = nullptr;
    Horse_Attack* attack = nullptr;
    MobileJoystick* stick = nullptr;
};

class RiddenStrike : public Strike {
protected:
    RiddenStrike() : Strike(true) {}
};

// The press is time 0. The checks fall at 1.95 s and 2.05 s around the carrier's release, then at
// 4.45 s and 4.55 s around the moment the Locomotion flag comes back.
TEST_F(Strike, TheCarrierComesTwoSecondsInAtTheChosenHorsesAttackPoint) {
    EXPECT_EQ(attack->ActiveHorse.get(), horses[1]);
    EXPECT_TRUE(Locomotion());
    attack->AttackFunc();
    EXPECT_EQ(horses[1]->GetComponent<Animator>()->state(), "H_Attack_Front_Legs");
    EXPECT_FALSE(Locomotion());
    Run(1.95);
    EXPECT_EQ(Carriers(), 0);
    Run(0.1);
    ASSERT_EQ(Carriers(), 1);
    GameObject* copy = nullptr;
    // Returning false ends the walk, so the first match stays in copy. The assignment is reached
    // only when the name fits, and its value, a non-null address, makes the condition true.
    engine.ForEachObject([&](GameObject& o) { return !(o.name() == "Melee(Clone)" && (copy = &o)); });
    EXPECT_TRUE(Near(copy->transform().position(), {5, 0, 2}));
    EXPECT_EQ(copy->GetComponent<DamageCarrier>()->side, "Player");
    Run(2.4);
    EXPECT_FALSE(Locomotion());
    Run(0.1);
    EXPECT_TRUE(Locomotion());
}

// Presses at 0 s and 1 s release at 2 s and 3 s. One carrier is out at 2.05 s and both at 3.05 s,
// so a second press neither cancels nor restarts the first one's delay.
TEST_F(Strike, PressesOneSecondApartReleaseTwoCarriersOneSecondApart) {
    attack->AttackFunc();
    Run(1);
    attack->AttackFunc();
    Run(1.05);
    EXPECT_EQ(Carriers(), 1);
    Run(1);
    EXPECT_EQ(Carriers(), 2);
}

// The horse's own locomotion would play its idle or walk over the rearing at once: the horse
// stands through the wind-up and is given back when the carrier is out, unless a task switched
// the controls meanwhile; overlapping strikes hold it until the last one's carrier.
TEST_F(Strike, TheHorseRearsInPlaceUntilItsCarrierIsOut) {
    auto* locomotion = horses[1]->GetComponent<HorseLocomotion>();
    locomotion->animator = horses[1]->GetComponent<Animator>();
    locomotion->mounted = true;
    enum Meanwhile { Nothing, ControlsOff, ControlsOn, SecondStrike };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        bool enabledAfterRelease;  // 2.1 s in
        bool enabledLater;         // 3.2 s in
    };
    // A press at 0 s releases at 2 s, so a lone strike has freed the horse by 2.1 s. With a second
    // press near 1 s, the first release must leave it held, and the one near 3 s frees it before
    // the look at 3.2 s.
    const Case cases[] = {
        {"a lone strike", Nothing, true, true},
        {"the controls switched off meanwhile", ControlsOff, false, false},
        {"the controls switched on meanwhile", ControlsOn, true, true},
        {"a second strike a second later", SecondStrike, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attack->horsecontrolsactive();
        // The cases share one horse: this undoes the row that left the controls off, and 5 s
        // outlast what the last strike still has waiting, the 4.5 s flag included.
        Run(5);
        attack->AttackFunc();
        Frames(3, kFrame);
        EXPECT_EQ(horses[1]->GetComponent<Animator>()->state(), "H_Attack_Front_Legs");
        EXPECT_FALSE(locomotion->enabled());
        Run(1);
        if (c.meanwhile == ControlsOff) attack->horsecontrolsdeactive();
        if (c.meanwhile == ControlsOn) attack->horsecontrolsactive();
        if (c.meanwhile == SecondStrike) attack->AttackFunc();
        Run(1.05);
        EXPECT_EQ(locomotion->enabled(), c.enabledAfterRelease);
        Run(1.1);
        EXPECT_EQ(locomotion->enabled(), c.enabledLater);
    }
}

TEST_F(Strike, AHorseInTheAirIsNotStoppedMidJump) {
    auto* locomotion = horses[1]->GetComponent<HorseLocomotion>();
    // A horse off the ground keeps its locomotion at the press and past the release at 2 s, so the
    // strike may switch the component off only for a grounded one.
    locomotion->grounded = false;
    attack->AttackFunc();
    EXPECT_TRUE(locomotion->enabled());
    Run(2.1);
    EXPECT_TRUE(locomotion->enabled());
}

TEST_F(Strike, ControlsOffTakesTheRiderAlongAndOnLeavesTheRiderOff) {
    GameObject& rider = Object("Rider");
    auto& riderInput = rider.AddComponent<InputEventListener>();
    attack->RiderPlayer = &rider;
    attack->horsecontrolsdeactive();
    EXPECT_FALSE(horses[1]->GetComponent<HorseLocomotion>()->enabled());
    EXPECT_FALSE(horses[1]->GetComponent<InputEventListener>()->enabled());
    EXPECT_FALSE(riderInput.enabled());
    attack->horsecontrolsactive();
    EXPECT_TRUE(horses[1]->GetComponent<HorseLocomotion>()->enabled());
    EXPECT_TRUE(horses[1]->GetComponent<InputEventListener>()->enabled());
    EXPECT_FALSE(riderInput.enabled());
}

TEST_F(Strike, DrinkingLocksTheControlsForTwoAndAHalfSecondsUnlessTheLevelEnds) {
    // The pass that ends the level comes last because an ended level stays ended: the controls
    // would not come back in a plain pass after it.
    for (bool endsMeanwhile : {false, true}) {
        SCOPED_TRACE(endsMeanwhile);
        // Set at the horse's own spot, so they touch as soon as both are awake and shown. The
        // Marker is the water's first child, which drinking hides, while the grass starts hidden
        // and is brought out.
        GameObject& water = Trigger("Water", {5, 0, 0});
        engine.CreateDormant("Marker", &water);
        GameObject& grass = engine.CreateDormant("Grass", nullptr);
        grass.SetActive(false);
        engine.Wake(grass);
        water.AddComponent<Water_Drinking>().GrassPoint = &grass;
        engine.Wake(water);
        // The canvas is put on so that its going off can be seen, and the horse because its slot
        // was not bought and the start left it hidden.
        care->controlCanves->SetActive(true);
        horses[1]->SetActive(true);
        Frames(2, kFrame);
        EXPECT_EQ(horses[1]->GetComponent<Animator>()->state(), "H_Drink");
        EXPECT_FALSE(care->controlCanves->activeSelf());
        EXPECT_FALSE(horses[1]->GetComponent<HorseLocomotion>()->enabled());
        EXPECT_TRUE(grass.activeSelf());
        EXPECT_FALSE(water.GetChild(0)->activeSelf());
        if (endsMeanwhile) care->LevelFail();
        // Just past the 2.5 s lock. The delayed unlock has to look at the level's state: after a
        // failure during the drink it leaves canvas and locomotion off.
        Run(2.6);
        EXPECT_EQ(care->controlCanves->activeSelf(), !endsMeanwhile);
        EXPECT_EQ(horses[1]->GetComponent<HorseLocomotion>()->enabled(), !endsMeanwhile);
        engine.Destroy(water);
        Frames(1, kFrame);
    }
}

// The strike's Locomotion flag is the attack controller's alone: true from its first frame and
// again 4.5 s after a press, false all through the strike, whether the horse stands or moves.
TEST_F(RiddenStrike, TheStrikeFlagHoldsWhateverTheHorsesOwnLocomotionDoes) {
    auto* locomotion = horses[1]->GetComponent<HorseLocomotion>();
    Frames(2, kFrame);
    EXPECT_TRUE(Locomotion()) << "an idle horse at the start";
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "standing");
        platform.joystick = moving ? glm::vec2(0, 1) : glm::vec2(0);
        Frames(2, kFrame);
        attack->AttackFunc();
        Run(3);
        ASSERT_EQ(locomotion->Speed() > 0, moving);
        EXPECT_FALSE(Locomotion());
        Run(1.6);
        EXPECT_TRUE(Locomotion());
        Run(1);
        EXPECT_TRUE(Locomotion());
    }
}

// Drinking lets go of the stick: a key held or a finger kept on the stick all through the
// 2.5 s does not walk the horse on when the controls come back; a new press does.
TEST_F(RiddenStrike, AfterDrinkingTheHorseStandsUntilTheStickIsPressedAgain) {
    GameObject& horse = *horses[1];
    auto* locomotion = horse.GetComponent<HorseLocomotion>();
    care->controlCanves->SetActive(true);
    const glm::vec2 ahead{200, 300};  // a finger above the stick's centre pushes it ahead
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger on the stick" : "a key held");
        if (finger)
            engine.ui().Pointer(PointerPhase::Down, ahead);
        else
            platform.joystick = {0, 1};
        Frames(2, kFrame);
        // The horse has to be riding before it drinks; one that already stood would pass the later
        // check without the stick being let go.
        ASSERT_GT(locomotion->Speed(), 0);
        // Put where the horse is now, since it has been moving, and 6 units a side so that it is
        // still touching when the water wakes.
        GameObject& water = Trigger("Water", horse.transform().position(), {6, 6, 6});
        engine.CreateDormant("Marker", &water);
        water.AddComponent<Water_Drinking>().joystick = &stick->gameObject();
        engine.Wake(water);
        Frames(2, kFrame);
        ASSERT_EQ(horse.GetComponent<Animator>()->state(), "H_Drink");
        Run(2.6);
        ASSERT_TRUE(locomotion->enabled()) << "the controls came back";
        const glm::vec3 at = horse.transform().position();
        for (int i = 0; i < 60; ++i) {
            // The finger moves back and forth by one unit, 300 then 301, so drag events keep
            // coming from a touch that began before the drink. They must not press the stick
            // again.
            if (finger) engine.ui().Pointer(PointerPhase::Drag, ahead + glm::vec2(0, float(i % 2)));
            Frames(1, kFrame);
        }
        EXPECT_TRUE(Near(horse.transform().position(), at)) << "the horse walked on by itself";
        EXPECT_FALSE(stick->pressed);

        if (finger) {
            engine.ui().Pointer(PointerPhase::Up, ahead);
            engine.ui().Pointer(PointerPhase::Down, ahead);
        } else {
            // The value goes from 1 to 0.5 without passing through 0, and that change alone has to
            // count as a new press.
            platform.joystick = {0, 0.5f};
        }
        Frames(10, kFrame);
        EXPECT_GT(locomotion->Speed(), 0) << "a new press rides on";
        // Both inputs are let go before the next pass, or a key still held would move the horse
        // while the finger is being tested.
        if (finger) engine.ui().Pointer(PointerPhase::Up, ahead);
        platform.joystick = {0, 0};
        engine.Destroy(water);
        Frames(2, kFrame);
    }
}

// Both bodies are given the same meat but one copy is expected, so the body's name decides. Both
// go 2 s after waking, seen by looking at 1.9 s and 2.1 s.
TEST_F(CareTasks, AStagBodyLeavesMeatAheadOfThePlayerAndEveryBodyGoes) {
    GameObject& player = Object("Horse");
    player.SetTag("Player");
    player.transform().SetPosition({1, 0, 2});
    player.transform().SetEulerAngles({0, 90, 0});  // facing +x
    GameObject& meat = Object("Meat", false);
    for (const char* name : {"STAGDeath(Clone)", "WOLFDeath(Clone)"}) {
        SCOPED_TRACE(name);
        GameObject& body = engine.CreateDormant(name, nullptr);
        body.AddComponent<DeathBody>().Meat = &meat;
        engine.Wake(body);
        // The body is destroyed during the run, which leaves the plain reference dangling; the
        // ObjectRef turns false instead and can be asked afterwards.
        const ObjectRef bodyRef(&body);
        Run(1.9);
        EXPECT_TRUE(bodyRef);
        Run(0.2);
        EXPECT_FALSE(bodyRef);
        EXPECT_TRUE(Logged("Spwn meat"));
    }
    std::vector<GameObject*> copies;
    engine.ForEachObject([&](GameObject& o) {
        if (o.name() == "Meat(Clone)") copies.push_back(&o);
        return true;
    });
    ASSERT_EQ(copies.size(), 1u);
    // The player at (1, 0, 2) faces +x, so 3 ahead and 1 up gives (4, 1, 2). The copy's turn is
    // fixed at -90 degrees about x and takes nothing from the player's yaw.
    EXPECT_TRUE(Near(copies[0]->transform().position(), {4, 1, 2}));
    EXPECT_TRUE(SameRotation(copies[0]->transform().rotation(), QuatFromEuler({-90, 0, 0})));
}

TEST_F(CareTasks, TheSweepCompletesSixAndAHalfSecondsInAndHoldsWhilePaused) {
    auto& care = Controller();
    Frames(1, kFrame);
    GameObject& cam = Object("SweepCam");
    cam.transform().SetPosition({0, 0, -10});
    GameObject& sweep = engine.CreateDormant("Sweep", nullptr);
    GameObject& success = engine.CreateDormant("Success", &sweep);
    success.SetActive(false);
    auto& around = sweep.AddComponent<RotateCam_Around>();
    around.cam = &cam;
    around.player = horses[0];
    around.LevelSuccess = &success;
    engine.Wake(sweep);
    Run(3);
    Time::SetTimeScale(0);
    const glm::vec3 held = cam.transform().position();
    // These 5 s are more than the 3.5 s the sweep has left, so a delay that ignored the time scale
    // would complete here. Afterwards 3 + 3.45 = 6.45 s falls short of 6.5 s, and 0.1 s more
    // passes it.
    Run(5);
    EXPECT_TRUE(Near(cam.transform().position(), held));
    EXPECT_FALSE(care.pnlLevelComplete->activeSelf());
    Time::SetTimeScale(1);
    Run(3.45);
    EXPECT_FALSE(care.pnlLevelComplete->activeSelf());
    Run(0.1);
    EXPECT_TRUE(care.pnlLevelComplete->activeSelf());
    EXPECT_TRUE(success.activeSelf());
    // 25 degrees a second round the horse for the 6.55 s run, from straight behind it.
    const glm::vec3 p = cam.transform().position() - horses[0]->transform().position();
    EXPECT_NEAR(std::abs(glm::degrees(std::atan2(p.x, -p.z))), 163.75f, 0.3f);
    // Showing the sweep again starts nothing new.
    sweep.SetActive(false);
    sweep.SetActive(true);
    Run(7);
    // 200 is the pay for one completion with no coins at the start, so the second showing paid
    // nothing.
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), 200);
}

// A fight's end sweep stands its rig at the horse, wherever the fight ended, so the camera
// under it starts behind the horse and circles it; shown again later it stays where it stood.
TEST_F(CareTasks, AFightsSweepRigStandsAtTheHorseWhenFirstShown) {
    GameObject& horse = Object("Horse");
    horse.SetTag("Player");
    horse.transform().SetPosition({30, 0, 12});
    horse.transform().SetEulerAngles({0, 90, 0});  // facing +x
    GameObject& rig = engine.CreateDormant("EndScene", nullptr);
    rig.SetActive(false);
    rig.AddComponent<SweepRig>();
    GameObject& cam = engine.CreateDormant("SweepCamera", &rig);
    cam.transform().SetLocalPosition({0, 3, -8});
    engine.Wake(rig);
    Frames(1, kFrame);
    rig.SetActive(true);
    Frames(1, kFrame);
    EXPECT_TRUE(Near(rig.transform().position(), {30, 0, 12}));
    // The rig takes the horse's turn as well as its place: 90 degrees of yaw make the camera's
    // local (0, 3, -8) into (-8, 3, 0), which added to (30, 0, 12) gives (22, 3, 12).
    EXPECT_TRUE(Near(cam.transform().position(), {22, 3, 12})) << "the camera is not behind the horse";
    horse.transform().SetPosition({50, 0, 12});
    rig.SetActive(false);
    rig.SetActive(true);
    Frames(1, kFrame);
    EXPECT_TRUE(Near(rig.transform().position(), {30, 0, 12}));
}

TEST_F(CareTasks, AFullSoapBarRaisesTheToolBarOnceNotEveryFrame) {
    GameObject& panel = engine.CreateDormant("WashPanel", nullptr);
    auto& bathing = panel.AddComponent<DogBathing>();
    GameObject& bar = engine.CreateDormant("PickBar", &panel);
    auto& barAnimator = bar.AddComponent<Animator>();
    barAnimator.states = {{"barup", 1, false, {}}, {"barlow", 1, false, {}}};
    GameObject& water = engine.CreateDormant("WaterButton", &panel);
    auto& waterButton = water.AddComponent<Button>();
    waterButton.interactable = false;
    GameObject& hint = engine.CreateDormant("WaterHand", &panel);
    hint.SetActive(false);
    GameObject& soapBar = engine.CreateDormant("SoapBar", &panel);
    auto& fill = soapBar.AddComponent<Image>();
    fill.SetFillAmount(0);
    GameObject& soap = engine.CreateDormant("Soap", &panel);
    auto& drag = soap.AddComponent<TouchDrag>();
    drag.soap_bar_fill = &fill;
    bathing.PickBar = &bar;
    bathing.Water_btn = &water;
    bathing.Waterhandimg = &hint;
    bathing.soap = &soap;
    bathing.soapfillingbar = &soapBar;
    // The soap stays shown here, so the full bar is seen frame after frame.
    engine.Wake(panel);
    // Ten float steps of 0.1 add up to slightly more than 1, so the exact comparison holds because
    // the fill is capped at 1.
    for (int i = 0; i < 10; ++i) fill.SetFillAmount(fill.fillAmount() + 0.1f);
    EXPECT_EQ(fill.fillAmount(), 1.0f);
    soap.SetActive(true);
    Run(2.6);
    EXPECT_EQ(barAnimator.state(), "barup");
    EXPECT_TRUE(waterButton.interactable);
    EXPECT_TRUE(hint.activeSelf());
    // The player takes the water: the button goes off and must stay off.
    soap.SetActive(true);
    bathing.water_Pick();
    EXPECT_EQ(barAnimator.state(), "barlow");
    // Longer than the 2.6 s in which the first raise took effect, so a second one set off by the
    // still full bar would show up as barup and a live button.
    Run(3);
    EXPECT_FALSE(waterButton.interactable);
    EXPECT_EQ(barAnimator.state(), "barlow");
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

TEST_F(CareTasks, TheRouteArrowTurnsToTheStartOnceAndToTheEndOnDemand) {
    PlayerPrefs::SetInt(SavedProgress::LevelIndexsurvival, 1);
    auto& care = Controller();
    GameObject& start = Object("Start");
    start.transform().SetPosition({0, 0, 10});
    GameObject& end = Object("End");
    end.transform().SetPosition({10, 0, 0});
    care.startPoints = {nullptr, &start};
    care.endPoints = {nullptr, &end};
    GameObject& o = Object("Arrow");
    auto& arrow = o.AddComponent<arrowsurvivalcare>();
    Frames(2, kFrame);
    // No carrier with seats in the scene: the start from the first frame.
    EXPECT_TRUE(Near(o.transform().forward(), {0, 0, 1}));
    // ChangeTarget and FisrtSetTarget are called as a pair. The first pair still gives the start
    // and the second gives the end; seen from the arrow at the origin, those lie along +z and +x.
    arrow.ChangeTarget();
    care.FisrtSetTarget();
    Frames(1, kFrame);
    EXPECT_TRUE(Near(o.transform().forward(), {0, 0, 1}));
    arrow.ChangeTarget();
    care.FisrtSetTarget();
    Frames(1, kFrame);
    EXPECT_TRUE(Near(o.transform().forward(), {1, 0, 0}));
}

TEST_F(CareTasks, OnlyTheHorseSetsOffATask) {
    auto& care = Controller();
    Frames(1, kFrame);
    care.controlCanves->SetActive(true);
    GameObject& next = Object("Next", false);
    GameObject& a = Trigger("Checkpoint", {0, 0, 0});
    a.AddComponent<CheckPointsCrossing>().nextpoint = &next;
    GameObject& b = Trigger("Last", {0, 0, 0});
    b.AddComponent<CheckPointLast>();
    GameObject& c = Trigger("Grass", {0, 0, 0});
    c.AddComponent<Grass_Eaten>();
    for (GameObject* o : {&a, &b, &c}) engine.Wake(*o);
    GameObject& stranger = Object("Cart");
    // The cart has a tag, a body and a collider and stands at the origin, where all three triggers
    // are, so touching them is not enough to set off a task.
    stranger.SetTag("RacingHorseone");
    stranger.AddComponent<Rigidbody>();
    stranger.AddComponent<BoxCollider>();
    Frames(3, kFrame);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(next.activeSelf());
    EXPECT_TRUE(care.controlCanves->activeSelf());
    // The horse itself: the chain moves on and the last checkpoint starts its sweep.
    horses[0]->SetActive(true);
    horses[0]->transform().SetPosition({0, 0, 0});
    Frames(2, kFrame);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // The horse's ninth child is the sweep that the last checkpoint starts, so the order of the
    // horse's children matters here.
    EXPECT_TRUE(horses[0]->GetChild(8)->activeSelf());
    EXPECT_FALSE(care.controlCanves->activeSelf());
}

}  // namespace
}  // namespace quill::test

namespace quill::test {
namespace {

// The delayed steps that would show a level's success: an end sweep's completion, a kill
// target's end object (which holds the sweep), the washing's completion particles.
enum class SuccessStep { Sweep, TaggedSweep, KillTarget, RinsedBar };

struct EndedCase {
    SuccessStep step;
    bool failed;  // the level failed meanwhile; else it completed
};

// Begin sets one step going and returns the object it would show. The test then ends the level and
// checks that the object stays hidden.
class EndedLevel : public CareTest, public ::testing::WithParamInterface<EndedCase> {
protected:
    // Starts the step; returns the object that its delay would show.
    GameObject& Begin(SuccessStep step) {
        GameObject& cam = Object("SweepCam");
        GameObject& rig = engine.CreateDormant("Step", nullptr);
        GameObject& shown = engine.CreateDormant("Success", &rig);
        shown.SetActive(false);
        switch (step) {
            case SuccessStep::Sweep: {
                auto& sweep = rig.AddComponent<RotateCam_Around>();
                sweep.cam = &cam;
                sweep.player = horses[0];
                sweep.LevelSuccess = &shown;
                break;
            }
            case SuccessStep::TaggedSweep: {
                auto& sweep = rig.AddComponent<Rotate_Cam_EndCutScene>();
                sweep.cam = &cam;
                sweep.LevelSuccess = &shown;
                break;
            }
            case SuccessStep::KillTarget: {
                auto& target = rig.AddComponent<Death_Count>();
                target.deathcounting = 1;
                target.Endscene = &shown;
                // The count is static and building the controller sets it to 0, so Begin has to
                // come after Controller(). With one kill needed and one made, the target is
                // already met when the rig wakes.
                KillCounter::kills = 1;
                break;
            }
            case SuccessStep::RinsedBar: {
                rig.AddComponent<DogBathing>();
                // The bar is full from the start, so the rinsing has nothing left to fill when the
                // rig wakes.
                auto& fill = rig.AddComponent<Image>();
                fill.SetFillAmount(1);
                auto& hose = rig.AddComponent<TouchDragWater>();
                hose.water_bar_fill = &fill;
                hose.MCParticles = &shown;
                break;
            }
        }
        engine.Wake(rig);
        return shown;
    }
};

// Once a level has failed or completed, a success step still pending shows nothing: no
// sparkles over the failure panel, no second sweep after the completion panel.
TEST_P(EndedLevel, APendingSuccessStepShowsNothing) {
    const EndedCase& c = GetParam();
    auto& care = Controller();
    Frames(1, kFrame);
    GameObject& success = Begin(c.step);
    Run(1);
    if (c.failed)
        care.LevelFail();
    else
        care.LevelComplete();
    // Read after the ending, because a completion pays at once. The 7 s that follow outlast the
    // sweep's 6.5 s, and a second payment in them would show.
    const int coins = PlayerPrefs::GetInt(SavedProgress::Coins);
    Run(7);
    EXPECT_FALSE(success.activeSelf());
    EXPECT_EQ(care.pnlLevelFail->activeSelf(), c.failed);
    EXPECT_EQ(care.pnlLevelComplete->activeSelf(), !c.failed);
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), coins);
}

// The enum's value picks the name, so the array must keep the enum's order: KillTarget is 2 and
// with failed set gives KillTargetAfterAFailure. The test framework needs these names to be
// unique.
std::string EndedCaseName(const ::testing::TestParamInfo<EndedCase>& info) {
    static const char* const steps[] = {"Sweep", "TaggedSweep", "KillTarget", "RinsedBar"};
    return std::string(steps[int(info.param.step)]) + (info.param.failed ? "AfterAFailure" : "AfterCompletion");
}

INSTANTIATE_TEST_SUITE_P(
    Care, EndedLevel,
    ::testing::Values(EndedCase{SuccessStep::Sweep, true}, EndedCase{SuccessStep::Sweep, false},
                      EndedCase{SuccessStep::TaggedSweep, true}, EndedCase{SuccessStep::TaggedSweep, false},
                      EndedCase{SuccessStep::KillTarget, true}, EndedCase{SuccessStep::KillTarget, false},
                      EndedCase{SuccessStep::RinsedBar, true}, EndedCase{SuccessStep::RinsedBar, false}),
    EndedCaseName);

}  // namespace
}  // namespace quill::test
