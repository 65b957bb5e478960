/*
 * Plays a built-in scenario headless and tells it as text on the terminal. The script is parsed by
 * the same parser as scenario files, then a session is opened on a store of its own, emptied, and
 * driven to the end by a Runner. The script's `log` lines carry the story, and a trace callback
 * adds a line for each scene entry. Its `expect` lines also make the demo a check, so the exit
 * code can report a failure.
 */
#include "app/Demo.h"

#include <iostream>

#include "app/Runner.h"
#include "app/Scenario.h"
#include "platform/core/PrintableText.h"

namespace quill {

// The demo plays a new player's first run from the menu's consent gate through the onboarding
// ride to taxi level 1's completion panel, the way the scenarios menu_first_run.scn and
// taxi_level_00.scn check it, told as it goes.
static const char* kDemoScript = R"(
log "Launching the app: the menu scene opens under the consent gate."
start
wait 3
log "The player reads the privacy note and taps Accept."
click @PrivacyPolicy.AcceptPolicy
log "Day 1 of the daily calendar is due, so its window opened by itself: the player claims it."
click /DailyRewardPanel/Window/Claim
expect prefs Coins == 100
log "  'You got 100!' - the wallet holds 100 coins."
click @DairRewardSystemPrefb.CloseReward
click @DairRewardSystemPrefb.CloseWindow
log "Main panel: Play leads to the mode chooser; the player picks the taxi errands."
click @MainMenu.BTN_Play
click @ModeSelection.BTN_Select("one")
log "Taxi level panel: only level 1 is open, with its marker and its skip offer. The player picks it."
click @LevelSelection.BTN_SelectLevel(0)
log "The stable: the first horse is free and owned; a look at the white horse (500 coins) first."
click @Shop.BTN_Next(1)
click @Shop.BTN_Buy
log "  Not enough coins for it yet: the notice is closed and the free horse is chosen again."
click @Shop.BTN_EnoughCoins_Close
click @Shop.BTN_Next(0)
log "One upgrade of the free horse for 10 coins: faster and stronger."
click @Shop.BTN_Upgrade
expect prefs Coins == 90
log "Ride! An interstitial ad first, then the loading panel fills its bar."
click @Shop.btn_Start
wait 0.5
ads close
log "First run: the loading panel detours to the onboarding ride."
wait until scene == OnBording max 10
log "The guided ride: Mount, Fly and Up, each button shown when the step before is done."
click /Canvas/Mount
click /Canvas/Fly
click /Canvas/Up
wait until /Canvas/Speed.shown == true max 5
log "  The horse reached the first waypoint; Speed carries it on at 30 units a second."
click /Canvas/Speed
wait until /Canvas/Fly_2.shown == true max 15
log "  At the third waypoint the final Fly button shows; pressing it saves the first-run flag."
click /Canvas/Fly_2
expect prefs FirstTime == 1
wait until /LoadingPanel.shown == true max 20
log "The flight reached its end: the ride's loading panel goes on to the taxi errands."
wait until scene == MainScene max 10
log "The taxi scene: level 1 opens with its instruction panel; the player taps OK."
frames 2
click @GameManager.BTN_Ins_OK
log "On foot along the footprints to the horse, then Mount."
joystick 0 1
wait 3.3
joystick 0 0
frames 2
click @RideControls.Mount
log "In the saddle: a gallop along the road arrows to the waiting passenger."
click @RideControls.Gallop
joystick 0 1
wait until /Levels/Level0/Pickup>#Pickup.IsPicked == true max 8
joystick 0 0
log "  The passenger is seated; the arrow turns to the drop-off."
move /Horse0 to (30, 0, 90) speed 12
log "Drop-off reached: the screen fades and the level completes."
wait until /LevelPanels/Complete.active == true max 8
expect prefs UnlockedLevel == 1
log "  Level complete: +200 coins, and level 2 is open. End of the demo."
)";

// Returns 2 when the script does not parse or the session does not open; otherwise the run's
// result as a number: 0 passed, 1 an expectation failed, 2 an error stopped it.
int RunDemo(const std::filesystem::path& dataDir, const std::filesystem::path& scenesDir,
            const std::filesystem::path& traceFile) {
    // "demo" takes the place of a file name in messages. The parsed script is a local declared
    // before the runner, which keeps a reference to it.
    auto script = scenario::ParseScenarioText(kDemoScript, "demo");
    if (!script) {
        std::cerr << Printable(script.error().ToString()) << "\n";
        return 2;
    }
    // The demo plays a first run, so it keeps its store apart from the player's saves.
    Session session({dataDir / "demo", scenesDir, traceFile, true});
    if (!session.Open()) return 2;
    // The store stays on disk between demos. The script expects exactly 100 coins after the first
    // claim and 90 after the upgrade, so whatever an earlier demo saved has to go before the run
    // begins.
    session.store().DeleteAll();
    // Only "scene" entries are printed, and the other kinds are ignored here. An entry without a
    // name prints as empty instead of throwing.
    session.onTrace = [](std::string_view kind, const nlohmann::json& entry) {
        if (kind == "scene") std::cout << "  [scene] " << entry.value("name", "") << "\n";
    };
    Runner runner(session, *script);
    return int(runner.Run());
}

}  // namespace quill
