/*
 * Exercises small care-scene components one at a time: each test builds its objects in code, steps
 * sixtieth-of-a-second frames and reads back component state, the audio trace or the log.
 * Components whose references must be filled in first sit on dormant objects, and waking them
 * comes after the wiring. Timed effects are bracketed by one check just before they are due and
 * one just after.
 */
#include <gtest/gtest.h>

#include "care/CareFixture.h"
#include "care/Horses_Activate.h"
#include "care/Rotate.h"
#include "care/StartingCutSceneEnding.h"
#include "care/UmbrellaFall.h"
#include "platform/media/AudioSource.h"
#include "progress/SavedProgress.h"

namespace quill::test {
namespace {

using CareParts = CareTest;

TEST_F(CareParts, TheUmbrellaSmashesTwiceForItsOwnTagOnly) {
    GameObject& music = Object("Music");
    auto& bg = music.AddComponent<AudioSource>();
    GameObject& smashObject = Object("Smash");
    auto& smash = smashObject.AddComponent<AudioSource>();
    smash.clip = "smash";
    GameObject& trigger = Trigger("UmbrellaTrigger", {0, 0, 0});
    auto& fall = trigger.AddComponent<UmbrellaFall>();
    fall.Smashsound = &smash;
    fall.bgsound = &music;
    engine.Wake(trigger);
    // Each body starts inside the trigger box with its animator off, so an enabled animator later
    // means the trigger turned it on.
    auto umbrella = [&](const char* tag, glm::vec3 at) -> Animator& {
        GameObject& u = Object(tag);
        u.SetTag(tag);
        u.transform().SetPosition(at);
        u.AddComponent<Rigidbody>();
        u.AddComponent<BoxCollider>();
        auto& a = u.AddComponent<Animator>();
        a.SetEnabled(false);
        return a;
    };
    Animator& stranger = umbrella("Untagged", {0, 0, 0});
    Frames(2, kFrame);
    // The music is already off with only the untagged body present; the tag decides the animator
    // and the smash sound.
    EXPECT_FALSE(bg.enabled());
    EXPECT_FALSE(stranger.enabled());
    EXPECT_TRUE(TraceOf("audio").empty());
    Animator& falling = umbrella("Umbrelladown", {0, 0, 0});
    Frames(2, kFrame);
    EXPECT_TRUE(falling.enabled());
    EXPECT_EQ(TraceOf("audio").size(), 1u);
    // Two frames plus 144 make about 2.43 seconds with one smash; twelve more reach about 2.63, so
    // the second falls between.
    Run(2.4);
    EXPECT_EQ(TraceOf("audio").size(), 1u);
    Run(0.2);
    EXPECT_EQ(TraceOf("audio").size(), 2u);
}

TEST_F(CareParts, TheSpinnerTurnsAHundredDegreesASecondKeepingItsTilt) {
    GameObject& o = Object("Coin");
    o.transform().SetEulerAngles({20, 10, 0});
    o.AddComponent<Rotate>();
    // The angle is read after one frame, so the difference covers exactly one step: 100 / 60,
    // about 1.67 degrees.
    Frames(1, kFrame);
    const float start = o.transform().eulerAngles().y;
    Frames(1, kFrame);
    EXPECT_NEAR(o.transform().eulerAngles().y - start, 100.0f / 60, 0.01f);
    EXPECT_NEAR(o.transform().eulerAngles().x, 20, 0.01f);
}

TEST_F(CareParts, OpeningsShowOnlyTheChosenHorseAndThenTheInstructions) {
    // Saved before anything wakes, so the choice is in place whenever a component reads it.
    PlayerPrefs::SetInt(SavedProgress::HorseIndex, 2);
    auto& care = Controller();
    GameObject& opening = engine.CreateDormant("Opening", nullptr);
    auto& cut = opening.AddComponent<StartingCutSceneEnding>();
    cut.FirstInstructions = care.pnlInstruction;
    cut.time = 1.5f;
    for (GameObject* h : horses) cut.Horses.push_back(h);
    GameObject& activate = engine.CreateDormant("Activate", nullptr);
    auto& show = activate.AddComponent<Horses_Activate>();
    show.Horses = {horses[0], horses[1]};  // slot 2 has no entry here
    engine.Wake(opening);
    engine.Wake(activate);
    Frames(1, kFrame);
    EXPECT_TRUE(horses[2]->activeSelf());
    EXPECT_FALSE(horses[1]->activeSelf());
    EXPECT_FALSE(horses[3]->activeSelf());
    EXPECT_TRUE(Logged("Horses_Activate: Horses has no entry 2"));
    // One frame plus 87 is about 1.47 seconds, just short of the 1.5 set above; six more pass it.
    Run(1.45);
    EXPECT_FALSE(care.pnlInstruction->activeSelf());
    Run(0.1);
    EXPECT_TRUE(care.pnlInstruction->activeSelf());
    EXPECT_FALSE(opening.activeSelf());
}

TEST_F(CareParts, GameOverShowsTheFailurePanelWithoutEndingTheLevel) {
    auto& care = Controller();
    care.joyStick = &Object("Joystick");
    Frames(1, kFrame);
    // The fixture leaves this panel off, so it is switched on for the later check to prove
    // anything.
    care.controlCanves->SetActive(true);
    care.GameOver();
    EXPECT_TRUE(care.pnlLevelFail->activeSelf());
    EXPECT_FALSE(care.controlCanves->activeSelf());
    EXPECT_FALSE(care.joyStick->activeSelf());
    EXPECT_FALSE(care.levelEnded());
    EXPECT_EQ(PlayerPrefs::GetInt(SavedProgress::Coins), 0);
}

}  // namespace
}  // namespace quill::test
