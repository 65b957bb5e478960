// The taxi levels played in the window the way a desktop player plays them: SDL key, mouse and
// game-controller events pushed into the player, the frames stepped as the window steps them.
// Built only into quill_player_tests; run under Xvfb by the player.taxi CTest case.
#ifdef QUILL_HAS_PLAYER

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowPlayTest.h"
#include "app/Session.h"
#include "app/player/KeyBindings.h"
#include "app/player/PlayerWindow.h"
#include "platform/core/Engine.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/MobileJoystick.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {
namespace {

class TaxiWindowTest : public WindowPlayTest {
protected:
    // Opens taxi level `index` as the menu leaves it: the saved level and horse, then the scene.
    void Play(int index) {
        PlayerPrefs::SetInt("LevelIndex", index);
        PlayerPrefs::SetInt("HorseIndex", 0);
        PlayerPrefs::SetInt("HorseBought0", 1);
        PlayerPrefs::SetInt("Coins", 100);
        PlayerPrefs::SetInt("UnlockedLevel", index);
        engine().LoadScene("MainScene");
        ASSERT_EQ(engine().activeSceneName(), "MainScene");
    }

    HorseLocomotion* Locomotion() { return Horse().GetComponent<HorseLocomotion>(); }
    RiderLocomotion* Rider() {
        GameObject* rider = Find("/Rider");
        return rider ? rider->GetComponent<RiderLocomotion>() : nullptr;
    }

    // Which way to turn to go where the route arrow points, as one watching it would: holds D
    // or A while the arrow points more than a few degrees off the horse's heading.
    void SteerByTheArrow() {
        GameObject* arrow = Find("/PlayerCamera/RouteArrow");
        ASSERT_NE(arrow, nullptr);
        const glm::vec3 want = arrow->transform().forward(), have = Horse().transform().forward();
        float off = std::atan2(want.x, want.z) - std::atan2(have.x, have.z);
        while (off > std::numbers::pi_v<float>) off -= 2 * std::numbers::pi_v<float>;
        while (off < -std::numbers::pi_v<float>) off += 2 * std::numbers::pi_v<float>;
        const bool right = off > 0.08f, left = off < -0.08f;
        if (right != turningRight_) Key(right ? SDL_KEYDOWN : SDL_KEYUP, SDL_SCANCODE_D);
        if (left != turningLeft_) Key(left ? SDL_KEYDOWN : SDL_KEYUP, SDL_SCANCODE_A);
        turningRight_ = right;
        turningLeft_ = left;
    }

    bool turningRight_ = false, turningLeft_ = false;
};

// Level 0 from its instruction panel to its completion panel with the keyboard and the mouse:
// OK clicked, W walks the rider to the horse, E mounts, Shift gallops, W with A and D follows the
// route arrow to the passenger and on to the drop-off; the level pays its 200 coins. Keys whose
// button is not shown press nothing.
TEST_F(TaxiWindowTest, LevelZeroIsPlayedWithTheKeyboardAndTheMouse) {
    Play(0);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/LevelPanels/Instruction"); }, 3)) << "no instruction panel";
    EXPECT_FALSE(Shown("/ControlCanvas"));
    HorseLocomotion* horse = Locomotion();
    RiderLocomotion* rider = Rider();
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(rider, nullptr);
    Tap(SDL_SCANCODE_LSHIFT);
    Tap(SDL_SCANCODE_E);
    EXPECT_FALSE(horse->galloping) << "Shift galloped under the instruction panel";
    ClickOn("/LevelPanels/Instruction/Box/Ok");
    ASSERT_FALSE(Shown("/LevelPanels/Instruction"));
    ASSERT_TRUE(Shown("/ControlCanvas"));

    // On foot: E does nothing while the Mount button is dark, far from the horse.
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(rider->mount.get(), nullptr) << "E mounted from across the yard";
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    auto* mountImage = Find("/ControlCanvas/BtnMount")->GetComponent<Image>();
    ASSERT_TRUE(WaitUntil([&] { return mountImage->enabled(); }, 8)) << "the rider never reached the horse";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    Frame();
    Tap(SDL_SCANCODE_E);
    ASSERT_EQ(rider->mount.get(), horse) << "E did not mount";

    Tap(SDL_SCANCODE_LSHIFT);
    EXPECT_TRUE(horse->galloping) << "Shift did not gallop";
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    GameObject* pickup = Find("/Levels/Level0/Pickup/Waiting");
    ASSERT_NE(pickup, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !pickup->activeInHierarchy(); }, 15, [&] { SteerByTheArrow(); }))
        << "the horse never reached the passenger";
    EXPECT_TRUE(Shown("/Horse0/Seats/Passenger0"));
    EXPECT_TRUE(Shown("/Levels/Level0/DropoffSpot/Dropoff"));
    ASSERT_TRUE(WaitUntil([&] { return Shown("/Levels/Level0/DropoffSpot/Arrived"); }, 20, [&] { SteerByTheArrow(); }))
        << "the horse never reached the drop-off";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    Key(SDL_KEYUP, SDL_SCANCODE_A);
    Key(SDL_KEYUP, SDL_SCANCODE_D);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/LevelPanels/Complete"); }, 6)) << "no completion panel";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 1);

    // The ride keys press nothing under the completion panel: its controls are gone.
    Tap(SDL_SCANCODE_SPACE);
    Tap(SDL_SCANCODE_F);
    EXPECT_FALSE(horse->flying);
    // Next, clicked, goes back to the menu for the next level.
    ClickOn("/LevelPanels/Complete/Box/Next");
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

// A ride key presses its button only while that button is shown: F and R do nothing with Fly
// and Up put away, and take off and climb once they are back.
TEST_F(TaxiWindowTest, RideKeysPressOnlyTheButtonsShown) {
    Play(0);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/LevelPanels/Instruction"); }, 3));
    ClickOn("/LevelPanels/Instruction/Box/Ok");
    HorseLocomotion* horse = Locomotion();
    RiderLocomotion* rider = Rider();
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(rider, nullptr);
    Key(SDL_KEYDOWN, SDL_SCANCODE_UP);  // the arrow keys steer as WASD do
    auto* mountImage = Find("/ControlCanvas/BtnMount")->GetComponent<Image>();
    ASSERT_TRUE(WaitUntil([&] { return mountImage->enabled(); }, 8));
    Key(SDL_KEYUP, SDL_SCANCODE_UP);
    Frame();
    Tap(SDL_SCANCODE_E);
    ASSERT_EQ(rider->mount.get(), horse);

    GameObject* fly = Find("/ControlCanvas/BtnFly");
    GameObject* up = Find("/ControlCanvas/BtnUp");
    ASSERT_TRUE(fly && up);
    fly->SetActive(false);
    Tap(SDL_SCANCODE_F);
    EXPECT_FALSE(horse->flying) << "F pressed a Fly button that was put away";
    fly->SetActive(true);
    Tap(SDL_SCANCODE_F);
    ASSERT_TRUE(horse->flying) << "F did not press the Fly button";
    const float aim = horse->flyHeight;
    up->SetActive(false);
    Tap(SDL_SCANCODE_R);
    EXPECT_FLOAT_EQ(horse->flyHeight, aim) << "R pressed an Up button that was put away";
    up->SetActive(true);
    Tap(SDL_SCANCODE_R);
    EXPECT_FLOAT_EQ(horse->flyHeight, aim + horse->climbStep) << "R did not climb";
    Tap(SDL_SCANCODE_C);
    EXPECT_FLOAT_EQ(horse->flyHeight, aim);
}

// The same level's first half with a gamepad (SDL's virtual game controller): the left stick
// walks and rides, past a small dead zone; B mounts, X gallops, A jumps.
TEST_F(TaxiWindowTest, AGamepadRidesToThePassenger) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual game controller: " << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    struct Unplug {
        SDL_Joystick* pad;
        int index;
        ~Unplug() {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(index);
        }
    } unplug{pad, index};
    if (!SDL_IsGameController(index)) GTEST_SKIP() << "the virtual pad has no game-controller mapping";
    auto stick = [&](Sint16 ahead) { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, Sint16(-ahead)); };
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
        Frame();
        SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
        Frame();
    };

    Play(0);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/LevelPanels/Instruction"); }, 3));
    ClickOn("/LevelPanels/Instruction/Box/Ok");
    HorseLocomotion* horse = Locomotion();
    RiderLocomotion* rider = Rider();
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(rider, nullptr);
    Wait(0.2);

    // A stick barely off its centre, as a worn pad rests, moves nothing.
    const glm::vec3 start = Find("/Rider")->transform().position();
    stick(4000);
    Wait(0.5);
    EXPECT_EQ(Find("/Rider")->transform().position(), start) << "the rider walked inside the dead zone";

    stick(32767);
    auto* mountImage = Find("/ControlCanvas/BtnMount")->GetComponent<Image>();
    ASSERT_TRUE(WaitUntil([&] { return mountImage->enabled(); }, 8)) << "the left stick did not walk the rider";
    stick(0);
    Frame();
    press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_EQ(rider->mount.get(), horse) << "B did not mount";
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(horse->galloping) << "X did not gallop";
    stick(32767);
    Wait(0.5);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(horse->grounded) << "A did not jump";
    GameObject* waiting = Find("/Levels/Level0/Pickup/Waiting");
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !waiting->activeInHierarchy(); }, 12))
        << "the stick never rode to the passenger";
    stick(0);
    Wait(0.3);
    EXPECT_TRUE(Shown("/Horse0/Seats/Passenger0"));
    EXPECT_EQ(horse->Speed(), 0) << "the horse rode on with the stick let go";

    // Back is the phone's back key: it pauses the level, and on the pause panel resumes it.
    press(SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_TRUE(Shown("/LevelPanels/Pause")) << "Back did not pause";
    stick(32767);
    const glm::vec3 paused = Horse().transform().position();
    Wait(0.3);
    EXPECT_EQ(Horse().transform().position(), paused) << "the horse rode on under the pause panel";
    press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(Shown("/LevelPanels/Pause")) << "Back on the pause panel did not resume";
    Wait(0.3);
    EXPECT_NE(Horse().transform().position(), paused) << "the stick did not ride on after the pause";
    stick(0);
}

}  // namespace
}  // namespace quill

#endif  // QUILL_HAS_PLAYER
