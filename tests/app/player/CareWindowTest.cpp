// The care levels played in the window with the keyboard and the mouse, the way a desktop
// player plays them: SDL key and mouse events pushed into the player, the frames stepped as
// the window would step them. Built only into quill_player_tests; run under Xvfb by the
// player.care CTest case.
#ifdef QUILL_HAS_PLAYER

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowPlayTest.h"
#include "app/Session.h"
#include "app/player/PlayerWindow.h"
#include "platform/core/Engine.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/media/Animator.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

class CareWindowTest : public WindowPlayTest {
protected:
    // Opens care level `index` (0-5) as the menu would: the saved level, then the scene.
    void Play(int index) {
        PlayerPrefs::SetInt("LevelIndexsurvival", index);
        engine().LoadScene("SurvivaCareScene");
        ASSERT_EQ(engine().activeSceneName(), "SurvivaCareScene");
    }

    std::string HorseState() {
        auto* a = Horse().GetComponent<Animator>();
        return a ? a->state() : std::string();
    }
    // Rides with the keyboard as one following the arrow does: W held, and A or D held while
    // the target lies more than a few degrees off the horse's heading. False when `seconds`
    // pass before `arrived` holds.
    bool RideTo(std::string_view target, const std::function<bool()>& arrived, double seconds) {
        GameObject* goal = Find(target);
        EXPECT_NE(goal, nullptr) << target;
        if (!goal) return false;
        Key(SDL_KEYDOWN, SDL_SCANCODE_W);
        SDL_Scancode steering = SDL_SCANCODE_UNKNOWN;
        auto steer = [&](SDL_Scancode key) {
            if (key == steering) return;
            if (steering != SDL_SCANCODE_UNKNOWN) Key(SDL_KEYUP, steering);
            if (key != SDL_SCANCODE_UNKNOWN) Key(SDL_KEYDOWN, key);
            steering = key;
        };
        const bool done = WaitUntil(
            [&] {
                if (arrived()) return true;
                const Transform& t = Horse().transform();
                const glm::vec3 to = goal->transform().position() - t.position();
                const glm::vec3 ahead = t.forward();
                float off = glm::degrees(std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z));
                off = std::remainder(off, 360.0f);
                steer(off > 6 ? SDL_SCANCODE_D : off < -6 ? SDL_SCANCODE_A : SDL_SCANCODE_UNKNOWN);
                return false;
            },
            seconds);
        steer(SDL_SCANCODE_UNKNOWN);
        return done;
    }
    void OpenLevelWithItsOk(int index) {
        Play(index);
        ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlInstruction"); }, 5)) << "no instruction panel";
        ClickOn("/pnlInstruction/Box/BtnOK");
        ASSERT_FALSE(Shown("/pnlInstruction"));
    }
};

// The race (level 5): Shift gallops, W rides on, Space jumps each hurdle as it comes; the
// horse crosses the line ahead of both rivals and the level pays its 200 coins.
TEST_F(CareWindowTest, TheRaceIsWonWithTheKeyboard) {
    OpenLevelWithItsOk(5);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/ControlCanvas/BtnJumpRace"); }, 8)) << "the race never started";
    Tap(SDL_SCANCODE_LSHIFT);
    auto* locomotion = Horse().GetComponent<HorseLocomotion>();
    ASSERT_NE(locomotion, nullptr);
    EXPECT_TRUE(locomotion->galloping) << "Shift did not gallop";
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);

    const float startZ = Horse().transform().position().z;
    int cleared = 0;
    for (int h = 1; h <= 3; ++h) {
        GameObject* hurdle = Find("/Levels/Level5/Tasks/Hurdle" + std::to_string(h));
        ASSERT_NE(hurdle, nullptr);
        const float z = hurdle->transform().position().z;
        // Jump when the hurdle is a few strides ahead, as one watching the screen would.
        ASSERT_TRUE(WaitUntil([&] { return Horse().transform().position().z > z - 3.5f; }, 10))
            << "the horse never reached hurdle " << h;
        Tap(SDL_SCANCODE_SPACE);
        ASSERT_TRUE(WaitUntil([&] { return Horse().transform().position().z > z; }, 3));
        if (HorseState() == "H_Jump_Canter" && Horse().transform().position().y > 0.8f) ++cleared;
    }
    EXPECT_EQ(cleared, 3) << "Space did not carry the horse over every hurdle";
    EXPECT_GT(Horse().transform().position().z, startZ + 80);

    ASSERT_TRUE(WaitUntil([&] { return Shown("/Horse0/EndSweep"); }, 10)) << "the horse never crossed the line";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    for (const char* tag : {"RacingHorseone", "RacingHorsetwo"}) {
        GameObject* rival = engine().FindWithTag(tag);
        ASSERT_NE(rival, nullptr) << tag;
        EXPECT_EQ(rival->GetComponent<Animator>()->state(), "H_Idle_Decline") << tag << " did not lose";
    }
    ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlLevelComplete"); }, 8));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 200);
}

// The race's countdown puts the controls away: Shift tapped during it does nothing, but Shift
// still held when the controls come back gallops then, once.
TEST_F(CareWindowTest, AGallopKeyHeldThroughTheCountdownGallopsWhenTheRaceStarts) {
    for (const bool heldOn : {false, true}) {
        SCOPED_TRACE(heldOn ? "held through the countdown" : "tapped during the countdown");
        OpenLevelWithItsOk(5);
        auto* locomotion = Horse().GetComponent<HorseLocomotion>();
        ASSERT_NE(locomotion, nullptr);
        ASSERT_FALSE(Shown("/ControlCanvas/BtnJumpRace")) << "the countdown should be running";
        Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
        Frame();
        if (!heldOn) Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
        Frame();
        EXPECT_FALSE(locomotion->galloping) << "the countdown took the key";
        ASSERT_TRUE(WaitUntil([&] { return Shown("/ControlCanvas/BtnJumpRace"); }, 8)) << "the race never started";
        Frame();
        Frame();
        EXPECT_EQ(locomotion->galloping, heldOn);
        if (heldOn) Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
        Frame();
        Frame();
        EXPECT_EQ(locomotion->galloping, heldOn) << "pressed once, not again";
    }
}

// Level 1: W rides through the checkpoint, Escape pauses and Escape resumes, and X strikes the
// three animals that come for the horse.
TEST_F(CareWindowTest, EscapePausesAndResumesAndXStrikes) {
    OpenLevelWithItsOk(1);
    EXPECT_FALSE(Shown("/ControlCanvas/BtnAttack"));
    Tap(SDL_SCANCODE_X);
    EXPECT_NE(HorseState(), "H_Attack_Front_Legs") << "X struck while no Strike button was shown";

    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Wait(0.5);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Shown("/pnlLevelPause")) << "Escape did not pause the level";
    const glm::vec3 paused = Horse().transform().position();
    Wait(0.5);
    EXPECT_EQ(Horse().transform().position(), paused) << "the horse rode on under the pause panel";
    // The ride buttons lie under the pause panel: their keys press nothing there.
    ASSERT_TRUE(Shown("/ControlCanvas/BtnJump"));
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(Horse().GetComponent<HorseLocomotion>()->grounded) << "Space jumped under the pause panel";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("/pnlLevelPause")) << "Escape on the pause panel did not resume";
    EXPECT_TRUE(Shown("/Levels/Level1")) << "Escape on the pause panel left the level";

    // The help panel closes with Escape too.
    ClickOn("/HUD/BtnInfo");
    ASSERT_TRUE(Shown("/pnlInfo"));
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("/pnlInfo"));
    EXPECT_FALSE(Shown("/pnlLevelPause"));

    ASSERT_TRUE(WaitUntil([&] { return !Shown("/Levels/Level1/Tasks/Checkpoint"); }, 10)) << "checkpoint not reached";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    Wait(0.2);
    ASSERT_TRUE(Shown("/ControlCanvas/BtnAttack"));
    GameObject* wolf = Find("/Levels/Level1/Tasks/Arena/Wolf");
    ASSERT_NE(wolf, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return wolf->GetComponent<Animator>()->state() == "A_Attack"; }, 12))
        << "the animals never came";
    Tap(SDL_SCANCODE_X);
    EXPECT_EQ(HorseState(), "H_Attack_Front_Legs") << "X did not strike";
    ASSERT_TRUE(WaitUntil([] { return KillCounter::kills == 3; }, 4)) << "the strike felled " << KillCounter::kills;
    ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlLevelComplete"); }, 12));

    // On the completion panel Escape goes home: the top bar's pause lies under the panel.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("/pnlLevelPause")) << "Escape paused under the completion panel";
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

// Level 2: the chain of rings, galloping and steering with the keyboard, before the countdown.
TEST_F(CareWindowTest, TheCheckpointChainIsRiddenWithTheKeyboardInTime) {
    OpenLevelWithItsOk(2);
    Tap(SDL_SCANCODE_LSHIFT);
    for (int i = 1; i <= 4; ++i) {
        const std::string ring = "/Levels/Level2/Tasks/Checkpoint" + std::to_string(i);
        ASSERT_TRUE(WaitUntil([&] { return Shown(ring); }, 2)) << ring << " never showed";
        ASSERT_TRUE(RideTo(
            ring, [&] { return !Shown(ring); }, 20))
            << "could not ride through " << ring;
    }
    ASSERT_TRUE(RideTo(
        "/Levels/Level2/Tasks/Checkpoint5", [&] { return Shown("/Horse0/EndSweep"); }, 20))
        << "could not ride through the last ring";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlLevelComplete"); }, 8));
    EXPECT_FALSE(Shown("/pnlLevelFail"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 200);
}

// Level 3: the ring, then the water (the horse drinks and the controls come back), then the
// grass, all with the keyboard.
TEST_F(CareWindowTest, TheHorseDrinksAndGrazesRiddenWithTheKeyboard) {
    OpenLevelWithItsOk(3);
    ASSERT_TRUE(RideTo(
        "/Levels/Level3/Tasks/Checkpoint", [&] { return !Shown("/Levels/Level3/Tasks/Checkpoint"); }, 15));
    ASSERT_TRUE(RideTo(
        "/Levels/Level3/Tasks/WaterPoint", [&] { return HorseState() == "H_Drink"; }, 20))
        << "never reached the water";
    EXPECT_TRUE(Shown("/Levels/Level3/Tasks/WaterPoint/Trough")) << "the trough went with its marker";
    EXPECT_FALSE(Shown("/Levels/Level3/Tasks/WaterPoint/Marker"));
    ASSERT_TRUE(WaitUntil([&] { return Shown("/ControlCanvas"); }, 4)) << "the controls never came back";
    // W was held all along: drinking let go of the stick, so the horse stands until W is pressed
    // again.
    const glm::vec3 drankAt = Horse().transform().position();
    Wait(1);
    EXPECT_LT(glm::distance(Horse().transform().position(), drankAt), 0.01f) << "the horse walked on by itself";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    ASSERT_TRUE(RideTo(
        "/Levels/Level3/Tasks/GrassPoint", [&] { return HorseState() == "H_Eat"; }, 20))
        << "never reached the grass";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlLevelComplete"); }, 8));
    EXPECT_FALSE(Shown("/pnlLevelFail"));
}

// Level 4: the ring, then four animals felled with X; the horse walks off and the level pays.
TEST_F(CareWindowTest, FourAnimalsFallToTheStrikeKey) {
    OpenLevelWithItsOk(4);
    ASSERT_TRUE(RideTo(
        "/Levels/Level4/Tasks/Checkpoint", [&] { return !Shown("/Levels/Level4/Tasks/Checkpoint"); }, 15));
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    // A gamepad's right trigger strikes too, once per pull (into the empty field: no one falls).
    auto trigger = [&](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        e.caxis.value = value;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Frame();
    };
    Wait(0.2);
    ASSERT_TRUE(Shown("/ControlCanvas/BtnAttack"));
    trigger(30000);
    EXPECT_EQ(HorseState(), "H_Attack_Front_Legs") << "the right trigger did not strike";
    Wait(2.2);
    EXPECT_EQ(KillCounter::kills, 0);
    trigger(32000);  // still held: no second strike
    Wait(2.5);
    EXPECT_NE(HorseState(), "H_Attack_Front_Legs") << "a held trigger struck again";
    trigger(0);
    GameObject* wolf = Find("/Levels/Level4/Tasks/Arena/Wolf2");
    ASSERT_NE(wolf, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return wolf->GetComponent<Animator>()->state() == "A_Attack"; }, 15))
        << "the animals never came";
    Tap(SDL_SCANCODE_X);
    ASSERT_TRUE(WaitUntil([] { return KillCounter::kills == 4; }, 4)) << "the strike felled " << KillCounter::kills;
    ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlLevelComplete"); }, 12));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 200);
}

// The taxi levels' controller names its pause and resume the same way: Escape pauses a taxi
// level and resumes it from its pause panel too.
TEST_F(CareWindowTest, ATaxiLevelPausesAndResumesWithEscapeToo) {
    PlayerPrefs::SetInt("LevelIndex", 0);
    PlayerPrefs::SetInt("HorseBought0", 1);
    engine().LoadScene("MainScene");
    ASSERT_EQ(engine().activeSceneName(), "MainScene");
    ASSERT_TRUE(WaitUntil([&] { return Shown("/LevelPanels/Instruction"); }, 5));
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("/LevelPanels/Pause")) << "Escape paused through the instruction panel";
    ClickOn("/LevelPanels/Instruction/Box/Ok");
    Wait(0.5);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Shown("/LevelPanels/Pause")) << "Escape did not pause the taxi level";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("/LevelPanels/Pause")) << "Escape on the pause panel did not resume";
    EXPECT_EQ(engine().activeSceneName(), "MainScene");
}

// Level 0, the washing game, with the mouse: soap every body region, then rinse them.
TEST_F(CareWindowTest, TheHorseIsWashedWithTheMouse) {
    OpenLevelWithItsOk(0);
    const glm::vec2 pickUp{340, 660};
    // The ten regions as the wash camera shows them (scenes/gen/care_scene.py --points).
    const glm::vec2 regions[] = {{857, 483}, {782, 430}, {714, 385}, {610, 438}, {610, 341},
                                 {506, 415}, {425, 356}, {721, 267}, {515, 267}, {766, 326}};
    auto scrub = [&] {
        Mouse(SDL_MOUSEBUTTONDOWN, pickUp);
        Frame();
        for (glm::vec2 at : regions) {
            // Drag there in a few steps, as a hand moves.
            for (int step = 1; step <= 3; ++step) {
                Mouse(SDL_MOUSEMOTION, at + glm::vec2(0, 8 * (3 - step)));
                Frame();
            }
        }
        Mouse(SDL_MOUSEBUTTONUP, regions[9]);
        Frame();
    };
    ClickOn("/Levels/Level0/Tasks/WashPanel/PickBar/SoapButton");
    ASSERT_TRUE(WaitUntil([&] { return Shown("/Levels/Level0/Tasks/WashPanel/Soap"); }, 2));
    scrub();
    auto* soapBar = Find("/Levels/Level0/Tasks/WashPanel/SoapBar/Fill")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(soapBar->fillAmount(), 1) << "the soap missed some regions";

    GameObject* water = Find("/Levels/Level0/Tasks/WashPanel/PickBar/WaterButton");
    ASSERT_TRUE(WaitUntil([&] { return water->GetComponent<Button>()->interactable; }, 5));
    Wait(0.5);
    ClickOn("/Levels/Level0/Tasks/WashPanel/PickBar/WaterButton");
    ASSERT_TRUE(WaitUntil([&] { return Shown("/Levels/Level0/Tasks/WashPanel/WaterPipe"); }, 2));
    scrub();
    ASSERT_TRUE(WaitUntil([&] { return Shown("/pnlLevelComplete"); }, 10)) << "the washed horse never finished";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 200);
}

}  // namespace
}  // namespace quill

#endif  // QUILL_HAS_PLAYER
