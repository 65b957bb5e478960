/*
 * Builds by hand the few objects each taxi rule needs, calls triggers and buttons directly on the
 * components, and reads the outcome from panels, stored preferences and log lines. A typical test
 * gets a switched-off controller from Controller(), fills in its fields and the preferences, then
 * calls Run() to turn it on and Frames() to let time pass; that order matters, as the settings
 * have to be there when the controller starts. Frames() steps a quarter of a second unless told
 * otherwise. The controller and the pick-up are also reached through static instances, so a test
 * that builds more than one set resets those between rounds.
 */
#include <unistd.h>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/KilledBetweenWrites.h"
#include "platform/kits/horse/Rider.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"
#include "taxi/DorpPassenger.h"
#include "taxi/FlyHousrCheckPoint.h"
#include "taxi/FreeModeLevelNumber.h"
#include "taxi/GameManager.h"
#include "taxi/Horse_PickPoint.h"
#include "taxi/LevelConfirmation.h"
#include "taxi/LevelInstruction.h"
#include "taxi/PassengerDetails.h"
#include "taxi/PassengerPosition.h"
#include "taxi/Pickup.h"
#include "taxi/TurnOnMobCanvas.h"
#include "taxi/arrow.h"

namespace quill::test {
namespace {

// A level controller with panels and as many level records as asked for, each with its own
// level objects; nothing else of a scene.
class TaxiTest : public EngineTest {
protected:
    // Starts switched off, so a later check that it is active proves the code under test opened
    // it.
    GameObject& Panel(const std::string& name) {
        GameObject& o = engine.CreateObject(name);
        o.SetActive(false);
        return o;
    }

    // The returned controller is still asleep, leaving the test free to change any field before
    // Run. Level objects start hidden, so the ones found active later are those the controller
    // chose. `free` makes it a free-ride controller, for which every level's objects are expected
    // to show.
    GameManager& Controller(int levels, bool free = false) {
        GameObject& o = engine.CreateObject("GameManager");
        // Switched off before the component is added; otherwise the controller could start with
        // its panels and levels still unset.
        o.SetActive(false);
        auto& gm = o.AddComponent<GameManager>();
        gm.isFreeMode = free;
        gm.pnlInstruction = ObjectRef(&Panel("Instruction"));
        gm.pnlPhoneCall = ObjectRef(&Panel("PhoneCall"));
        gm.pnlLevelComplete = ObjectRef(&Panel("Complete"));
        gm.controlCanves = ObjectRef(&Panel("Controls"));
        GameObject& phone = engine.CreateObject("PhoneText");
        gm.txtPhoneInstructions = &phone.AddComponent<Text>();
        GameObject& first = engine.CreateObject("FirstText");
        gm.txtFirstInstruction = &first.AddComponent<Text>();
        for (int i = 0; i < levels; ++i) {
            GameObject& objects = engine.CreateObject("Level" + std::to_string(i));
            objects.SetActive(false);
            GameManager::levelsClass record;
            record.levelObjects = ObjectRef(&objects);
            gm.Level.push_back(record);
        }
        return gm;
    }

    // Call it last, once the fields and preferences are in place.
    static void Run(GameManager& gm) { gm.gameObject().SetActive(true); }

    // Puts the texts on the level's own objects, where the controller is expected to find them.
    // `level` must be below the count given to Controller, as the index is not checked.
    LevelInstruction& Instruction(GameManager& gm, int level, std::string first, std::vector<std::string> lines) {
        auto& li = gm.Level[std::size_t(level)].levelObjects->AddComponent<LevelInstruction>();
        li.firstInstruction = std::move(first);
        li.Instructions = std::move(lines);
        return li;
    }

    // A horse whose seat figures are hidden until someone is picked up. With 0 seats it still
    // carries a PassengerDetails, only with an empty list, which is enough for tests that just
    // need a horse to be found.
    GameObject& HorseWithSeats(int seats) {
        GameObject& horse = engine.CreateObject("Horse");
        horse.AddComponent<Rigidbody>();
        auto& details = horse.AddComponent<PassengerDetails>();
        for (int i = 0; i < seats; ++i) {
            GameObject& figure = engine.CreateObject("Seat" + std::to_string(i), &horse);
            figure.SetActive(false);
            details.passengers.emplace_back(&figure);
        }
        // Made after the figures so that child i of the horse is seat i, which the pick-up test
        // relies on. The tag and collider are on this child while the seat list is on its parent,
        // so a trigger has to find its way up from the collider.
        GameObject& collider = engine.CreateObject("HorseCollider", &horse);
        collider.SetTag("Horse");
        collider.AddComponent<BoxCollider>().SetSize({1, 2, 2});
        return horse;
    }

    // For handing to OnTriggerEnter directly, without moving bodies through the physics. It works
    // only on a horse from HorseWithSeats, as the child is looked up by name and not checked.
    Collider& HorseCollider(GameObject& horse) { return *horse.FindChild("HorseCollider")->GetComponent<Collider>(); }
};

// Level 1 is used rather than 0, so the texts also prove that the saved index was followed. The
// first of the three lines is up before any OK; two presses bring the others, and the third finds
// no line left.
TEST_F(TaxiTest, PhoneCallShowsEachLineThenTheInstructions) {
    auto& gm = Controller(2);
    gm.Level[1].havePhoneCall = true;
    Instruction(gm, 1, "Ride", {"one", "two", "three"});
    PlayerPrefs::SetInt("LevelIndex", 1);
    Run(gm);
    Frames(1);
    EXPECT_TRUE(gm.pnlPhoneCall->activeSelf());
    EXPECT_EQ(gm.txtPhoneInstructions->text, "one");
    EXPECT_EQ(gm.txtFirstInstruction->text, "Ride");
    gm.PhoneCall_OK_BTN();
    EXPECT_EQ(gm.txtPhoneInstructions->text, "two");
    gm.PhoneCall_OK_BTN();
    EXPECT_EQ(gm.txtPhoneInstructions->text, "three");
    // Checked with the last line still showing, so the instructions cannot have opened one press
    // early.
    EXPECT_FALSE(gm.pnlInstruction->activeSelf());
    gm.PhoneCall_OK_BTN();
    EXPECT_TRUE(gm.pnlInstruction->activeSelf()) << "the third OK opens the instructions";
}

TEST_F(TaxiTest, LevelWithoutTextsShowsEmptyLinesAndTheFirstOkOpensTheInstructions) {
    struct Case {
        const char* name;
        bool instruction;  // a LevelInstruction with no lines, or none at all
    };
    // An empty text list and a missing component have to end the same way, so both go through the
    // same checks.
    for (const Case c : {Case{"no lines", true}, Case{"no LevelInstruction", false}}) {
        SCOPED_TRACE(c.name);
        // The instance may still refer to the last round's controller; clearing it lets the new
        // one take its place.
        GameManager::instance.Reset();
        auto& gm = Controller(1);
        gm.Level[0].havePhoneCall = true;
        if (c.instruction) Instruction(gm, 0, "", {});
        // Old text is planted in both fields, so finding them empty shows that they were cleared,
        // not just never written.
        gm.txtFirstInstruction->text = "stale";
        gm.txtPhoneInstructions->text = "stale";
        Run(gm);
        Frames(1);
        EXPECT_EQ(gm.txtPhoneInstructions->text, "");
        EXPECT_EQ(gm.txtFirstInstruction->text, "");
        gm.PhoneCall_OK_BTN();
        EXPECT_TRUE(gm.pnlInstruction->activeSelf());
        // The frame after the call lets the destruction happen before the next round builds its
        // controller.
        engine.Destroy(gm.gameObject());
        Frames(1);
    }
}

// Both saved indices lie past the end: level 7 of three, horse 5 of a single slot. The level falls
// back to 0 because something has to be played, while for the horse only a log line is asked for.
TEST_F(TaxiTest, SavedIndicesThatNameNothingAreSkipped) {
    auto& gm = Controller(3);
    gm.horsePlayer = {ObjectRef(&Panel("Horse0"))};
    PlayerPrefs::SetInt("LevelIndex", 7);
    PlayerPrefs::SetInt("HorseIndex", 5);
    PlayerPrefs::SetInt("HorseBought0", 1);
    Run(gm);
    Frames(1);
    EXPECT_EQ(gm.levelIndex, 0);
    EXPECT_TRUE(gm.Level[0].levelObjects->activeSelf());
    EXPECT_TRUE(Logged("GameManager: level 7 does not exist; playing level 0"));
    EXPECT_TRUE(Logged("GameManager: horse slot 5 does not exist"));
    gm.LevelComplete();  // hides no horse, crashes on nothing
    EXPECT_TRUE(gm.pnlLevelComplete->activeSelf());
}

// Saved and configured values differ on purpose, level 2 against 3 and horse 0 against 1, so the
// result tells which source was used.
TEST_F(TaxiTest, TestModeUsesTheConfiguredLevelAndHorse) {
    auto& gm = Controller(4);
    gm.test = true;
    gm.testLevel = 3;
    gm.horseIndex = 1;
    PlayerPrefs::SetInt("LevelIndex", 2);
    PlayerPrefs::SetInt("HorseIndex", 0);
    Run(gm);
    Frames(1);
    EXPECT_EQ(gm.levelIndex, 3);
    EXPECT_EQ(gm.horseIndex, 1);
    EXPECT_TRUE(gm.Level[3].levelObjects->activeSelf());
}

// Starting from 3, finishing level 3 raises the count to 4, replaying level 1 leaves it at 4, and
// level 4 raises it to 5, although the last of five levels has no successor. The steps build on
// one another, so their order matters.
TEST_F(TaxiTest, CompletionUnlocksOnlyPastTheHighestLevel) {
    auto& gm = Controller(5);
    gm.test = true;
    PlayerPrefs::SetInt("UnlockedLevel", 3);
    Run(gm);
    Frames(1);
    struct Step {
        int level;
        int unlocked;
    };
    for (const Step s : {Step{3, 4}, Step{1, 4}, Step{4, 5}}) {
        // Set by hand, so one controller can finish several levels without being started again.
        gm.levelIndex = s.level;
        gm.LevelComplete();
        EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), s.unlocked) << "after level " << s.level;
    }
    // Three completions at 200 each: the replay of level 1 is paid as well, though it unlocks
    // nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 600);
}

// A completed level's pay and the level it unlocks are one change: a game killed between the two
// writes keeps both or neither.
TEST_F(TaxiTest, AKillBetweenTheLevelsPayAndItsUnlockKeepsBothOrNeither) {
    // mkdtemp overwrites the six X's in this very string, so it must be writable, and the path may
    // be read from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-taxi-result-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern, file = dir / "prefs.sqlite";
    // A store on disk in place of the fixture's usual one, since the outcome is read back from the
    // file after the playing process has gone.
    auto disk = PreferencesStore::Open(file, {});
    platform.prefs = disk.get();
    auto& gm = Controller(3);
    gm.test = true;
    Run(gm);
    Frames(1);
    const auto killed = PlayInChild(
        platform, file, [&] { gm.LevelComplete(); }, "UnlockedLevel");
    // Read with at(), so the coins have to be in the file already, at 0, whereas the unlock must
    // not be there at all.
    EXPECT_EQ(std::get<std::int32_t>(killed.at("Coins")), 0) << "paid without the unlock";
    EXPECT_EQ(killed.count("UnlockedLevel"), 0u);
    const auto landed = PlayInChild(
        platform, file, [&] { gm.LevelComplete(); }, "");
    // 200 and not 400: the broken-off run before left no pay behind to add to.
    EXPECT_EQ(std::get<std::int32_t>(landed.at("Coins")), 200);
    EXPECT_EQ(std::get<std::int32_t>(landed.at("UnlockedLevel")), 1);
    // The platform holds a plain pointer, so it goes back to the fixture's store before this one
    // is closed, and the file is closed before its directory is removed.
    platform.prefs = store.get();
    disk.reset();
    std::filesystem::remove_all(dir);
}

// The two unlock counts, one for taxi levels and one for the care levels, are given different
// values so that a write to either, or a mix-up of the two, would show. The pay is the same 200 as
// for a level.
TEST_F(TaxiTest, FreeRideCompletionPaysAndUnlocksNothing) {
    auto& gm = Controller(2, true);
    PlayerPrefs::SetInt("UnlockedLevel", 1);
    PlayerPrefs::SetInt("UnlockedLevelCareSurvival", 2);
    Run(gm);
    Frames(1);
    EXPECT_TRUE(gm.Level[0].levelObjects->activeSelf());
    EXPECT_TRUE(gm.Level[1].levelObjects->activeSelf()) << "every errand waits";
    gm.LevelComplete();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 200);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevelCareSurvival"), 2);
}

TEST_F(TaxiTest, PickUpSeatsOnTheHorseOrTheCartAndADropOffTakesItOff) {
    // The same ride twice: isCart decides whether passenger 1 is looked up in the cart's list or
    // the horse's, though the horse's collider sets off the trigger both times.
    for (const bool cart : {false, true}) {
        SCOPED_TRACE(cart ? "cart level" : "horse level");
        GameManager::instance.Reset();
        auto& gm = Controller(1);
        gm.Level[0].isCart = cart;
        GameObject& horse = HorseWithSeats(2);
        GameObject& cartObject = engine.CreateObject("Cart");
        auto& cartSeats = cartObject.AddComponent<PassengerDetails>();
        GameObject& load = engine.CreateObject("Load", &cartObject);
        load.SetActive(false);
        // The empty slot 0 puts the load at index 1, matching passengerID, and shows that a list
        // may have gaps.
        cartSeats.passengers = {ObjectRef(), ObjectRef(&load)};
        gm.Cart = ObjectRef(&cartObject);
        Run(gm);
        Frames(1);

        GameObject& point = engine.CreateObject("Pickup");
        auto& pickup = point.AddComponent<Pickup>();
        pickup.passengerID = 1;
        GameObject& rider = engine.CreateObject("Rider");
        rider.SetTag("Rider");
        auto& riderCollider = rider.AddComponent<BoxCollider>();
        // A collider with another tag comes first and must leave the pick-up waiting.
        pickup.OnTriggerEnter(riderCollider);
        EXPECT_FALSE(pickup.IsPicked) << "only the horse picks up";
        pickup.OnTriggerEnter(HorseCollider(horse));
        EXPECT_TRUE(pickup.IsPicked);
        EXPECT_FALSE(point.activeSelf());
        // Child 1 of the horse is its second seat figure, as HorseWithSeats makes the seats first.
        GameObject& seated = cart ? load : *horse.GetChild(1);
        EXPECT_TRUE(seated.activeSelf());

        GameObject& drop = engine.CreateObject("Dropoff");
        auto& dropoff = drop.AddComponent<DorpPassenger>();
        dropoff.passengerID = 1;
        // Gives the drop-off a frame to start before it is triggered.
        Frames(1);
        dropoff.OnTriggerEnter(HorseCollider(horse));
        EXPECT_FALSE(seated.activeSelf());
        // Completion comes about two seconds after the drop. At 60 frames a second, 118 frames
        // make 1.97 s, too early; three more make 121, or 2.02 s, by which time the panel must be
        // open.
        Frames(2 * 60 - 2, 1.0 / 60);
        EXPECT_FALSE(gm.pnlLevelComplete->activeSelf());
        Frames(3, 1.0 / 60);
        EXPECT_TRUE(gm.pnlLevelComplete->activeSelf());
        // Clears the round away, so that the next one cannot find this horse's or cart's seat
        // list.
        for (auto* o : {&gm.gameObject(), &horse, &cartObject, &rider, &drop}) engine.Destroy(*o);
        Frames(1);
    }
}

// One pick-up is given three bad references at once: passenger 4 on a horse with one seat, an
// empty list of pick-up points, and errand 9 of three levels. Each is logged and passed over, and
// the pick-up still counts as made.
TEST_F(TaxiTest, SeatIndicesAndListEntriesThatNameNothingAreSkippedWithOneLine) {
    auto& gm = Controller(3, true);
    gm.freeModePickupPoints = {};  // shorter than the level list
    Run(gm);
    Frames(1);
    GameObject& horse = HorseWithSeats(1);
    GameObject& point = engine.CreateObject("Pickup");
    auto& pickup = point.AddComponent<Pickup>();
    pickup.passengerID = 4;
    point.AddComponent<FreeModeLevelNumber>().levelNumber = 9;
    pickup.OnTriggerEnter(HorseCollider(horse));
    EXPECT_TRUE(pickup.IsPicked);
    EXPECT_TRUE(Logged("Pickup: the seat list has no passenger 4"));
    EXPECT_TRUE(Logged("Pickup: freeModePickupPoints has no entry 0"));
    EXPECT_TRUE(Logged("Pickup: errand 9 names no level"));

    GameObject& dialogObject = engine.CreateObject("Confirmation");
    auto& dialog = dialogObject.AddComponent<LevelConfirmation>();
    // LevelPicks is left empty, so entry 3 is missing for both answers, yes and no.
    dialog.SetLevel(3);
    dialog.yesDone();
    dialog.NoGame();
    EXPECT_TRUE(Logged("LevelConfirmation: LevelPicks has no entry 3"));
}

// No controller is made here, so everything that would go through one has to be skipped, while
// what a component does with its own references still happens: the checkpoint hides itself and
// shows the next.
TEST_F(TaxiTest, MissingSingleInstancesMakeTheOperationsDoNothing) {
    GameObject& horse = HorseWithSeats(1);
    GameObject& point = engine.CreateObject("Point");
    auto& checkpoint = point.AddComponent<FlyHousrCheckPoint>();
    GameObject& next = engine.CreateObject("Next");
    next.SetActive(false);
    checkpoint.nextCheckPoint = ObjectRef(&next);
    checkpoint.pnlFade = ObjectRef(&Panel("Fade"));
    PlayerPrefs::SetInt("LevelIndex", 6);
    checkpoint.OnTriggerEnter(HorseCollider(horse));  // no controller, no TurnOnMobCanvas
    EXPECT_FALSE(point.activeSelf());
    EXPECT_TRUE(next.activeSelf());

    GameObject& p = engine.CreateObject("Pickup");
    auto& pickup = p.AddComponent<Pickup>();
    pickup.OnTriggerEnter(HorseCollider(horse));  // no arrow, no controller
    EXPECT_TRUE(pickup.IsPicked);
    GameObject& d = engine.CreateObject("Dropoff");
    auto& drop = d.AddComponent<DorpPassenger>();
    drop.OnTriggerEnter(HorseCollider(horse));
    Frames(3);
    // Called directly as well, on top of the frames run after the drop. Nothing is checked
    // afterwards; getting through without a crash is the result.
    drop.CallLevelComplete();
}

// The state carries over from part to part: the first checkpoint turns on the object the second
// one sits on, and the third begins with the controls that the second switched off.
TEST_F(TaxiTest, CheckpointsAdvanceOneAtATime) {
    GameManager& gm = Controller(1);
    GameObject& stick = engine.CreateObject("Joystick");
    engine.CreateObject("Knob", &stick);
    gm.joyStick = ObjectRef(&stick);
    Run(gm);
    Frames(1);
    // The panel starts hidden, so it is turned on first; otherwise its being switched off later
    // would prove nothing.
    gm.controlCanves->SetActive(true);
    GameObject& horse = HorseWithSeats(0);

    // Without a fade: hides itself, shows the next one, leaves the controls alone.
    GameObject& a = engine.CreateObject("A");
    auto& first = a.AddComponent<FlyHousrCheckPoint>();
    GameObject& b = engine.CreateObject("B");
    b.SetActive(false);
    first.nextCheckPoint = ObjectRef(&b);
    GameObject& chainStart = Panel("ChainStart");
    // A checkpoint can show two objects, the next one and this one, and both have to appear on the
    // same pass.
    first.firstCheckPt = ObjectRef(&chainStart);
    first.OnTriggerEnter(HorseCollider(horse));
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_TRUE(chainStart.activeSelf());
    EXPECT_TRUE(gm.controlCanves->activeSelf());

    // With a fade and without a next one: the controls go off and stay off; the chain ends.
    auto& second = b.AddComponent<FlyHousrCheckPoint>();
    GameObject& fade = Panel("Fade");
    second.pnlFade = ObjectRef(&fade);
    // nextCheckPoint is left unset, so this also shows that the end of a chain is no error.
    second.OnTriggerEnter(HorseCollider(horse));
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(fade.activeSelf());
    EXPECT_FALSE(gm.controlCanves->activeSelf());
    EXPECT_FALSE(stick.GetChild(0)->activeSelf());

    // A confirmed free-ride point leaves the controls on, fade or not.
    GameObject& c = engine.CreateObject("C");
    auto& third = c.AddComponent<FlyHousrCheckPoint>();
    third.pnlFade = ObjectRef(&fade);
    // The controls and the knob are both off at this point, so finding them on afterwards shows
    // that YesPlay itself switches them on.
    third.YesPlay();
    EXPECT_TRUE(gm.controlCanves->activeSelf());
    EXPECT_TRUE(stick.GetChild(0)->activeSelf());
}

// The collider and its tag are on a child while the Animator is on the horse above, so the point
// has to look upwards from what touched it.
TEST_F(TaxiTest, MountPointReactsOnceToTheHorse) {
    GameObject& point = engine.CreateObject("MountPoint");
    auto& pick = point.AddComponent<Horse_PickPoint>();
    GameObject& button = engine.CreateObject("Mount");
    auto& image = button.AddComponent<Image>();
    // It is the image that is switched on, not the button's object, which stays active throughout;
    // hence the check of enabled() below.
    image.SetEnabled(false);
    pick.mountbtn = ObjectRef(&button);
    GameObject& attack = Panel("Attack");
    pick.Attackbtn = ObjectRef(&attack);
    GameObject& buttons = engine.CreateObject("Buttons");
    pick.buttons = ObjectRef(&buttons);
    GameObject& horse = engine.CreateObject("Horse");
    auto& animator = horse.AddComponent<Animator>();
    animator.states = {{"H_Idle", 1, true, {}}, {"H_Idle2", 1, true, {}}};
    GameObject& mount = engine.CreateObject("MountTag", &horse);
    mount.SetTag("Animal");
    auto& collider = mount.AddComponent<SphereCollider>();
    // A reference that reads as false once its object is destroyed, whereas `point` itself must
    // not be touched after that.
    const ObjectRef alive(&point);
    pick.OnTriggerEnter(collider);
    EXPECT_EQ(animator.state(), "H_Idle2");
    EXPECT_TRUE(image.enabled());
    EXPECT_TRUE(attack.activeSelf());
    EXPECT_FALSE(buttons.activeSelf());
    // The destruction takes effect with the frame; after that the point cannot react a second
    // time.
    Frames(1);
    EXPECT_FALSE(alive);
}

// An arrow settles its first target when it starts, so the case with a horse needs a second arrow,
// made once the horse is there.
TEST_F(TaxiTest, ArrowFacesTheHorseThenTheStartThenTheEnd) {
    auto& gm = Controller(1);
    GameObject& start = engine.CreateObject("Start");
    start.transform().SetPosition({10, 0, 0});
    GameObject& end = engine.CreateObject("End");
    end.transform().SetPosition({-10, 0, 0});
    gm.startPoints = {ObjectRef(&start)};
    gm.endPoints = {ObjectRef(&end)};
    Run(gm);
    GameObject& holder = engine.CreateObject("Arrow");
    auto& a = holder.AddComponent<arrow>();
    Frames(1);
    EXPECT_EQ(a.Target(), &start) << "no seat list in the scene: the start target";

    GameObject& horse = HorseWithSeats(0);
    horse.transform().SetPosition({0, 0, 10});
    GameObject& second = engine.CreateObject("Arrow2");
    auto& b = second.AddComponent<arrow>();
    Frames(1);
    EXPECT_EQ(b.Target(), &horse);
    // From the origin, the horse at z = 10 lies straight along +z; the limit of 0.999 leaves room
    // for rounding only.
    EXPECT_GT(glm::dot(second.transform().forward(), glm::vec3(0, 0, 1)), 0.999f);
    b.ChangeTarget();
    EXPECT_EQ(b.Target(), &end);
    // Called after ChangeTarget to show that the first call wins even over a target already set,
    // and that just that one call does.
    b.SetFirstTarget();
    EXPECT_EQ(b.Target(), &start) << "the first call still turns to the start";
    b.ChangeTarget();
    b.SetFirstTarget();
    EXPECT_EQ(b.Target(), &end) << "later calls do nothing";
}

// The drop-off stays hidden until the course's checkpoints are passed: on the way the arrow
// faces the checkpoint shown now, as a player has to ride through it first.
TEST_F(TaxiTest, ArrowFacesTheShownCheckpointBeforeAHiddenDropOff) {
    // Target is the end the arrow was given, Goal the object it faces for now; the two differ
    // while the target is hidden. The arrow stands where the pick-up is, with the first ring due
    // +x and the drop-off due -x, so its heading tells them apart.
    auto& gm = Controller(1);
    auto point = [&](const char* name, glm::vec3 at, bool shown) -> GameObject& {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.SetActive(shown);
        return o;
    };
    GameObject& pickup = point("Pickup", {0, 0, 20}, true);
    GameObject& ring0 = point("Ring0", {20, 0, 20}, false);
    GameObject& ring1 = point("Ring1", {0, 0, 40}, false);
    GameObject& drop = point("Dropoff", {-20, 0, 20}, false);
    // The links the arrow has to follow: pick-up to first ring to second ring by nextCheckPoint,
    // then to the drop-off by firstCheckPt.
    pickup.AddComponent<FlyHousrCheckPoint>().nextCheckPoint = ObjectRef(&ring0);
    ring0.AddComponent<FlyHousrCheckPoint>().nextCheckPoint = ObjectRef(&ring1);
    ring1.AddComponent<FlyHousrCheckPoint>().firstCheckPt = ObjectRef(&drop);  // the last one shows the drop-off
    gm.startPoints = {ObjectRef(&pickup)};
    gm.endPoints = {ObjectRef(&drop)};
    Run(gm);
    GameObject& holder = engine.CreateObject("Arrow");
    holder.transform().SetPosition({0, 0, 20});
    auto& a = holder.AddComponent<arrow>();
    Frames(1);
    a.SetFirstTarget();
    EXPECT_EQ(a.Goal(), &pickup);
    // Picked up: the pick-up hides and shows the first ring. A cut-scene pick-up leaves the
    // arrow on the pick-up; it faces the ring all the same.
    pickup.SetActive(false);
    // The test shows and hides the points by hand, standing in for the triggers, so each stage of
    // the course can be checked on its own.
    ring0.SetActive(true);
    EXPECT_EQ(a.Target(), &pickup);
    EXPECT_EQ(a.Goal(), &ring0);
    a.ChangeTarget();
    // Goal answers at once, but the arrow turns in its update, so its heading is right only after
    // a frame.
    Frames(1);
    EXPECT_EQ(a.Target(), &drop) << "the target stays the drop-off";
    EXPECT_EQ(a.Goal(), &ring0);
    EXPECT_GT(glm::dot(holder.transform().forward(), glm::vec3(1, 0, 0)), 0.999f);
    ring0.SetActive(false);
    ring1.SetActive(true);
    Frames(1);
    EXPECT_EQ(a.Goal(), &ring1);
    ring1.SetActive(false);
    drop.SetActive(true);
    Frames(1);
    EXPECT_EQ(a.Goal(), &drop);
    EXPECT_GT(glm::dot(holder.transform().forward(), glm::vec3(-1, 0, 0)), 0.999f);
    // A course whose checkpoints name each other in a loop ends the walk on the drop-off.
    drop.SetActive(false);
    // With every point hidden and the second ring leading back to the first, the walk finds
    // nothing shown and must still come to an end.
    ring1.GetComponent<FlyHousrCheckPoint>()->nextCheckPoint = ObjectRef(&ring0);
    EXPECT_EQ(a.Goal(), &drop);
}

// In a level the figure stands free, with its Rider on, until the pick-up; in free ride it is on
// the seat from the start. After the pick-up both must look the same.
TEST_F(TaxiTest, SeatedFigureSitsStillOnItsSeatOncePickedUp) {
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free ? "free ride" : "taxi level");
        GameManager::instance.Reset();
        // Reset along with the controller, so that the figure watches this round's pick-up and not
        // the one destroyed before.
        Pickup::instance.Reset();
        auto& gm = Controller(1, free);
        Run(gm);
        GameObject& point = engine.CreateObject("Pickup");
        auto& pickup = point.AddComponent<Pickup>();
        GameObject& horse = engine.CreateObject("Horse");
        horse.transform().SetPosition({5, 0, 0});
        GameObject& seat = engine.CreateObject("Seat", &horse);
        seat.transform().SetLocalPosition({0, 1.5f, -0.5f});
        GameObject& figure = engine.CreateObject("Figure");
        figure.transform().SetPosition({-3, 0, 0});
        auto& rider = figure.AddComponent<Rider>();
        figure.AddComponent<PassengerPosition>().p = ObjectRef(&seat);
        Frames(2);
        EXPECT_EQ(figure.parent() == &seat, free) << "in free ride it sits from the start";
        EXPECT_EQ(rider.enabled(), !free);
        // Set directly, without a trigger, so nothing else a pick-up does can affect the result.
        pickup.IsPicked = true;
        Frames(1);
        EXPECT_EQ(figure.parent(), &seat);
        EXPECT_FALSE(rider.enabled());
        // Moves the horse after seating: with the seat 1.5 up and 0.5 back, the figure has to turn
        // up at (20, 4.5, 6.5).
        horse.transform().SetPosition({20, 3, 7});
        Frames(1);
        EXPECT_EQ(figure.transform().position(), seat.transform().position());
        // The figure is not listed, as by now it hangs under the horse through its seat.
        for (auto* o : {&gm.gameObject(), &point, &horse}) engine.Destroy(*o);
        Frames(1);
    }
}

TEST_F(TaxiTest, MobileCanvasComesBackASecondOfGameTimeLater) {
    GameObject& canvas = Panel("MobileCanvas");
    GameObject& holder = engine.CreateObject("TurnOn");
    // Off while the component is added, so that it starts with its canvas already set.
    holder.SetActive(false);
    holder.AddComponent<TurnOnMobCanvas>().MobileCanvas = ObjectRef(&canvas);
    holder.SetActive(true);
    Frames(3);  // 0.75 s
    EXPECT_FALSE(canvas.activeSelf());
    // Five quarter-second frames in all, 1.25 s, which is past the one-second wait.
    Frames(2);
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_TRUE(Logged("TurnedOn"));
    canvas.SetActive(false);
    engine.SetTimeScale(0);
    TurnOnMobCanvas::tpins->TurnOnCanvas();
    // Twenty frames would be five seconds of play, yet none of it counts with the time scale at 0.
    Frames(20);
    EXPECT_FALSE(canvas.activeSelf()) << "paused game time holds it";
    engine.SetTimeScale(1);
    // The wait is held, not dropped: once time runs again, 1.25 s is enough to bring the canvas
    // back without a second call.
    Frames(5);
    EXPECT_TRUE(canvas.activeSelf());
}

}  // namespace
}  // namespace quill::test
