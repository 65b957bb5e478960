// The key table against the shipped scenes (every operation in it is a button's, every button
// labelled with a key answers that key), and the keys played in the window: the first ride,
// Enter on the panels that go on, and nothing Enter must not press.
// Built only into quill_player_tests; run under Xvfb by the player.care CTest case.
#ifdef QUILL_HAS_PLAYER

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowPlayTest.h"
#include "app/player/KeyBindings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/services/Platform.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Ui.h"

namespace quill {
namespace {

std::string OperationOf(const std::string& call) {
    const auto dot = call.rfind('.');
    return dot == std::string::npos ? call : call.substr(dot + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

class KeyBindingsTest : public WindowPlayTest {
protected:
    // A button of a shipped scene as that scene has it once it has started (controllers bind
    // some buttons in code), with its click bindings and the first text on it.
    struct ShippedButton {
        std::string where, label;
        std::vector<std::string> calls;
        int backRank = 0;
    };
    std::vector<ShippedButton> ShippedButtons() {
        std::vector<ShippedButton> out;
        const std::vector<std::string> scenes = engine().scenes().SceneList();
        EXPECT_FALSE(scenes.empty());
        for (const std::string& scene : scenes) {
            engine().LoadScene(scene);
            EXPECT_EQ(engine().activeSceneName(), scene);
            Frame();
            Frame();
            for (Button* b : engine().FindObjectsOfType<Button>(true)) {
                ShippedButton shipped{scene + ": " + PathOf(&b->gameObject()), "", {}};
                std::vector<Text*> texts;
                b->gameObject().GetComponentsInChildren<Text>(texts, true);
                if (!texts.empty()) shipped.label = texts.front()->text;
                for (const auto& binding : b->onClick) shipped.calls.push_back(binding.call);
                shipped.backRank = BackRank(*b);
                out.push_back(std::move(shipped));
            }
        }
        return out;
    }

    // Taxi level `index` as the menu leaves it.
    void PlayTaxi(int index) {
        PlayerPrefs::SetInt("LevelIndex", index);
        PlayerPrefs::SetInt("HorseIndex", 0);
        PlayerPrefs::SetInt("HorseBought0", 1);
        PlayerPrefs::SetInt("UnlockedLevel", index);
        engine().LoadScene("MainScene");
        ASSERT_EQ(engine().activeSceneName(), "MainScene");
    }

    // The menu of a player who has agreed to the policy, with the daily and gift windows put away.
    void OpenMenuWithoutRewards() {
        PlayerPrefs::SetInt("PrivacyPolicy", 1);
        engine().LoadScene("MainMenu");
        Wait(0.5);
        for (const char* panel : {"/DailyRewardPanel", "/TimeRewardPanel"})
            if (GameObject* o = Find(panel)) o->SetActive(false);
    }
};

TEST_F(KeyBindingsTest, EscapeRanksCloseOverResumeOverPauseOverHome) {
    struct Case {
        const char* call;
        int rank;
    };
    const Case cases[] = {
        {"Shop.BTN_Back", 4},
        {"AdNoticePanel.BTN_Close", 5},
        {"Menu.btn_close_daily", 5},
        {"Probe.BTN_Pause", 2},
        {"GameManager.BTN_Home", 1},
        // The level controllers' pause panels: pause from the top bar, resume from the panel.
        {"GameManager.LevelPause", 2},
        {"GameManager.LevelResume", 3},
        {"GameManagerSurvivalCare.LevelResume", 3},
        {"GameManagerSurvivalCare.Info_Resume", 3},
        {"levelresume", 3},
        // The menu's reward windows and the exit question.
        {"DairRewardSystemPrefb.CloseWindow", 5},
        {"DairRewardSystemPrefb.CloseReward", 5},
        {"TimedRewardsInterface.CloseAvailableRewards", 5},
        {"MainMenu.BTN_Exit_No", 5},
        {"MainMenu.BTN_Exit_Yes", 0},
        // Only those names: the help button and look-alikes are no way back.
        {"GameManagerSurvivalCare.Info", 0},
        {"GameManager.LevelResumeLater", 0},
        {"GameManager.PlayNextLevel", 0},
        {"Horse_Attack.AttackFunc", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BackRank(c.call), c.rank) << c.call;
}

// A name in the key table that no shipped button binds is a key that does nothing: a renamed
// operation or a misspelt entry.
TEST_F(KeyBindingsTest, EveryOperationOfTheKeyTableIsBoundByAShippedButton) {
    std::map<std::string, int> bound, boundLower;
    for (const auto& button : ShippedButtons())
        for (const auto& call : button.calls) {
            ++bound[OperationOf(call)];
            ++boundLower[Lower(OperationOf(call))];
        }
    for (const auto& [control, operation] : KeyOperations())
        EXPECT_TRUE(bound.contains(std::string(operation)))
            << "the " << control << " key presses '" << operation << "', which no button of the shipped scenes binds";
    for (const auto& [operation, rank] : BackOperations())
        EXPECT_TRUE(boundLower.contains(std::string(operation)))
            << "Escape ranks '" << operation << "', which no button of the shipped scenes binds";
}

// The README's keys by the words on their buttons: a button that says Mount is pressed by E in
// whichever scene it is, the first ride's scripted buttons too.
TEST_F(KeyBindingsTest, EveryButtonLabelledWithAKeyAnswersThatKey) {
    const std::map<std::string, std::string> controlOfLabel = {
        {"Jump", "jump"}, {"Gallop", "gallop"}, {"Speed", "gallop"}, {"Fly", "fly"},       {"Fly!", "fly"},
        {"Up", "up"},     {"Down", "down"},     {"Mount", "mount"},  {"Strike", "strike"}, {"Next", "confirm"}};
    const std::vector<std::string> backLabels = {"Close", "Back", "Resume", "Home", "II", "x"};
    int labelled = 0;
    for (const auto& button : ShippedButtons()) {
        // A button bound to nothing (one its controller keeps hidden) does nothing when tapped either.
        if (button.calls.empty()) continue;
        if (auto it = controlOfLabel.find(button.label); it != controlOfLabel.end()) {
            ++labelled;
            const bool answers = std::any_of(button.calls.begin(), button.calls.end(),
                                             [&](const std::string& call) { return KeyControlOf(call) == it->second; });
            EXPECT_TRUE(answers) << button.where << " says \"" << button.label << "\" but the " << it->second
                                 << " key does not press it";
        }
        if (std::find(backLabels.begin(), backLabels.end(), button.label) != backLabels.end()) {
            ++labelled;
            EXPECT_GT(button.backRank, 0)
                << button.where << " says \"" << button.label << "\" but Escape does not press it";
        }
    }
    EXPECT_GT(labelled, 20) << "the scenes' buttons were not found";
}

// Escape closes the menu's gift window through its ×, and never opens it through the Gift button,
// which binds the same operation.
TEST_F(KeyBindingsTest, EscapeClosesTheGiftWindowAndNeverOpensIt) {
    PlayerPrefs::SetInt("PrivacyPolicy", 1);
    engine().LoadScene("MainMenu");
    Wait(0.5);
    Tap(SDL_SCANCODE_ESCAPE);  // the daily window, open on a first day, closes first
    // The menu shows and hides the gift window by its canvas.
    auto* gift = Find("/TimeRewardPanel")->GetComponent<Canvas>();
    ASSERT_NE(gift, nullptr);
    if (!gift->enabled()) ClickOn("/Canvas/MainMenuPanel/TimeRewardButton");
    ASSERT_TRUE(gift->enabled() && Shown("/TimeRewardPanel/Window")) << "the gift window is not open";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(gift->enabled()) << "Escape left the gift window open";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(gift->enabled()) << "Escape opened the gift window";
}

// The first ride with the keys alone: E mounts, F spreads the wings, R lifts off, Shift speeds
// up, F flies off to work, and the loading panel comes.
TEST_F(KeyBindingsTest, TheFirstRideIsPlayedWithTheKeys) {
    engine().LoadScene("OnBording");
    ASSERT_EQ(engine().activeSceneName(), "OnBording");
    Wait(0.5);
    ASSERT_TRUE(Shown("/Canvas/Mount"));
    Tap(SDL_SCANCODE_E);
    ASSERT_FALSE(Shown("/Canvas/Mount")) << "E did not mount";
    ASSERT_TRUE(Shown("/Canvas/Fly"));
    Tap(SDL_SCANCODE_F);
    ASSERT_FALSE(Shown("/Canvas/Fly")) << "F did not spread the wings";
    ASSERT_TRUE(Shown("/Canvas/Up"));
    Tap(SDL_SCANCODE_R);
    ASSERT_FALSE(Shown("/Canvas/Up")) << "R did not lift off";
    ASSERT_TRUE(WaitUntil([&] { return Shown("/Canvas/Speed"); }, 20)) << "the ride never asked for speed";
    Tap(SDL_SCANCODE_LSHIFT);
    ASSERT_FALSE(Shown("/Canvas/Speed")) << "Shift did not speed up";
    ASSERT_TRUE(WaitUntil([&] { return Shown("/Canvas/Fly_2"); }, 30)) << "the ride never asked to fly off";
    Tap(SDL_SCANCODE_F);
    ASSERT_FALSE(Shown("/Canvas/Fly_2")) << "F did not fly off";
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 1);
}

// Enter goes on from the phone call, the level instructions and the completion panel (Next,
// not the video that doubles the coins); Space stays Jump and presses none of them.
TEST_F(KeyBindingsTest, EnterGoesOnFromThePanelOnTop) {
    PlayTaxi(1);
    ASSERT_TRUE(WaitUntil([&] { return Shown("/LevelPanels/PhoneCall"); }, 3)) << "no phone call";
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(Shown("/LevelPanels/PhoneCall")) << "Space answered the phone";
    ASSERT_TRUE(WaitUntil(
        [&] {
            Tap(SDL_SCANCODE_RETURN);
            return Shown("/LevelPanels/Instruction");
        },
        3))
        << "Enter did not go through the phone call";
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(Shown("/LevelPanels/Instruction")) << "Space took the instructions";
    Tap(SDL_SCANCODE_KP_ENTER);
    ASSERT_FALSE(Shown("/LevelPanels/Instruction")) << "Enter did not take the instructions";
    ASSERT_TRUE(Shown("/ControlCanvas"));

    Find("/LevelPanels/Complete")->SetActive(true);
    const int coins = PlayerPrefs::GetInt("Coins");
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu") << "Enter did not press Next";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), coins) << "Enter doubled the coins";
}

// Dialogs whose buttons only show and hide panels name their keys: Enter takes the free ride's
// errand notice, Escape keeps the progress the menu's Reset question would erase, and Enter
// never erases it.
TEST_F(KeyBindingsTest, DialogButtonsThatOnlyHidePanelsAnswerTheKeysTheyName) {
    PlayerPrefs::SetInt("HorseIndex", 0);
    PlayerPrefs::SetInt("HorseBought0", 1);
    engine().LoadScene("FreeMode");
    ASSERT_EQ(engine().activeSceneName(), "FreeMode");
    Wait(0.5);
    Find("/LevelPanels/FreeInstruction")->SetActive(true);
    Frame();
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(Shown("/LevelPanels/FreeInstruction")) << "Space took the errand notice";
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(Shown("/LevelPanels/FreeInstruction")) << "Enter did not take the errand notice";

    PlayerPrefs::SetInt("Coins", 700);
    OpenMenuWithoutRewards();
    ClickOn("/Canvas/MainMenuPanel/Reset");
    ASSERT_TRUE(Shown("/Dialogs/ResetPanel")) << "the Reset question did not open";
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Shown("/Dialogs/ResetPanel")) << "Enter answered the Reset question";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 700) << "Enter erased the progress";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Shown("/Dialogs/ResetPanel")) << "Escape left the Reset question open";
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 700) << "Escape erased the progress";
    EXPECT_TRUE(Shown("/Canvas/MainMenuPanel"));
}

// In the menu and the shop Enter presses nothing: not Play, not the free coins' video, not a
// link, not Buy or Upgrade.
TEST_F(KeyBindingsTest, EnterPressesNothingThatOpensALinkSpendsCoinsOrPlaysAVideo) {
    PlayerPrefs::SetInt("Coins", 5000);
    OpenMenuWithoutRewards();
    ASSERT_TRUE(Shown("/Canvas/MainMenuPanel"));
    for (const char* panel : {"/Canvas/MainMenuPanel", "/Canvas/ShopPanel"}) {
        SCOPED_TRACE(panel);
        Find(panel)->SetActive(true);
        Frame();
        Tap(SDL_SCANCODE_RETURN);
        EXPECT_EQ(engine().activeSceneName(), "MainMenu");
        EXPECT_TRUE(Shown(panel)) << "Enter left the panel";
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 5000) << "Enter spent or earned coins";
        EXPECT_EQ(session_->platform().lastUrl, "") << "Enter opened a link";
        Find(panel)->SetActive(false);
    }
}

}  // namespace
}  // namespace quill

#endif  // QUILL_HAS_PLAYER
