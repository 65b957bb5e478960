/*
 * Runs one care level from load to ending. Awake claims the shared handle and resets run-wide
 * state; Start then reads the saved level and horse, switches the level's objects and places rider
 * and horse. Buttons and level tasks call in afterwards, the tasks partly through static helpers
 * that cope with a missing controller. LevelComplete and LevelFail share one end flag, so the
 * first ending wins, and the frame it happened in decides whether a delayed success step may still
 * show. Pausing works through the global time scale.
 */
#include "care/GameManagerSurvivalCare.h"

#include <fmt/format.h>

#include "ads/InitWithDefault.h"
#include "ads/MaxSDKManager.h"
#include "care/HorseKitLinks.h"
#include "care/arrowsurvivalcare.h"
#include "frontend/RateUsStarManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/kits/traffic/RoadTrafficController.h"
#include "platform/media/Camera.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "presentation/CoinFlight.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(GameManagerSurvivalCare)

void GameManagerSurvivalCare::Declare(TypeBuilder<GameManagerSurvivalCare>& d) {
    using G = GameManagerSurvivalCare;
    d.Static("ins", &G::ins, StaticAccess::ReadOnly)
        .Field("isNextFreeMode", &G::isNextFreeMode)
        .Field("test", &G::test)
        .Field("testLevel", &G::testLevel)
        .Field("isFreeMode", &G::isFreeMode)
        .Field("riderPlayer", &G::riderPlayer)
        .Field("horsePlayer", &G::horsePlayer)
        .Field("playerCamera", &G::playerCamera)
        .Field("controlCanves", &G::controlCanves)
        .Field("joyStick", &G::joyStick)
        .Field("controlCanves_OnBording", &G::controlCanves_OnBording)
        .Field("onBording_Horse", &G::onBording_Horse)
        .Field("boxCollider", &G::boxCollider)
        .Field("playerCart", &G::playerCart)
        .Field("firstLevelHorse", &G::firstLevelHorse)
        .Field("firstLevelHorse_2", &G::firstLevelHorse_2)
        .Field("Cart", &G::Cart)
        .Field("btnFly", &G::btnFly)
        .Field("playerfronthealthbar", &G::playerfronthealthbar)
        .Field("RoadTraffic", &G::RoadTraffic)
        .Field("startPoints", &G::startPoints)
        .Field("endPoints", &G::endPoints)
        .Field("pnlLevelComplete", &G::pnlLevelComplete)
        .Field("pnlLevelFail", &G::pnlLevelFail)
        .Field("pnlLevelPause", &G::pnlLevelPause)
        .Field("pnlInstruction", &G::pnlInstruction)
        .Field("pnlInstruction_FreeMode", &G::pnlInstruction_FreeMode)
        .Field("pnlInfo", &G::pnlInfo)
        .Field("pnlPickHorse", &G::pnlPickHorse)
        .Field("txtFirstInstruction", &G::txtFirstInstruction)
        .Field("txtInfoInstruction", &G::txtInfoInstruction)
        .Field("txtCoins", &G::txtCoins)
        .Field("txtFailReason", &G::txtFailReason)
        .Field("isGameStarted", &G::isGameStarted)
        .Field("isGameEnd", &G::isGameEnd)
        .Field("gameTime", &G::gameTime)
        .Field("levelIndexCareSurv", &G::levelIndexCareSurv)
        .Field("horseIndex", &G::horseIndex)
        .Field("RateUs", &G::RateUs)
        .Field("RateUsPanelAnim", &G::RateUsPanelAnim)
        .Field("congo2xpanel", &G::congo2xpanel)
        .Field("coin2xbtn", &G::coin2xbtn)
        .Field("cointotaltext", &G::cointotaltext)
        .Field("cointext", &G::cointext)
        .Field("totalcoins", &G::totalcoins)
        .Field("bgsound", &G::bgsound)
        .Field("MFailSound", &G::MFailSound)
        .Field("Level", &G::Level)
        .Field("GameLevels", &G::GameLevels)
        .Field("timeractive", &G::timeractive)
        .Field("RiderRiding", &G::RiderRiding)
        .Field("Attackbtn", &G::Attackbtn)
        .Field("PlayerHealth", &G::PlayerHealth)
        .Field("CheckpointLevelSecond", &G::CheckpointLevelSecond)
        .Field("CheckPointlevelthree", &G::CheckPointlevelthree)
        .Field("CheckPointlevelfour", &G::CheckPointlevelfour)
        .Field("CheckPointlevelfive", &G::CheckPointlevelfive);
    // Scene bindings and Invoke reach methods by these strings, so renaming a method must leave
    // its string alone. RateUsPanel is registered through its one-argument form.
    d.Method("LevelComplete", &G::LevelComplete)
        .Method("LevelFail", &G::LevelFail)
        .Method("LevelFailBecause", &G::LevelFailBecause)
        .Method("GameOver", &G::GameOver)
        .Method("SetCoins", &G::SetCoins)
        .Method("BTN_Ins_OK", &G::BTN_Ins_OK)
        .Method("StartCutSceneEnd", &G::StartCutSceneEnd)
        .Method("ShowInstructionsFreeMode", &G::ShowInstructionsFreeMode)
        .Method("Delay_ShowInstructionsFreeMode", &G::Delay_ShowInstructionsFreeMode)
        .Method("LevelPause", &G::LevelPause)
        .Method("LevelResume", &G::LevelResume)
        .Method("Info", &G::Info)
        .Method("Info_Resume", &G::Info_Resume)
        .Method("PlayNextLevelSurvivalCare", &G::PlayNextLevelSurvivalCare)
        .Method("BTN_Home", &G::BTN_Home)
        .Method("BTN_Retry", &G::BTN_Retry)
        .Method("BTN_DoubleCoins", &G::BTN_DoubleCoins)
        .Method("congodoublecoin", &G::congodoublecoin)
        .Method("AttackbtnActive", &G::AttackbtnActive)
        .Method("RateUsPanel", &G::RateUsPanelBound)
        .Method("closeRateUs", &G::closeRateUs)
        .Method("yesnohidenative", &G::yesnohidenative)
        .Method("yesnoshownative", &G::yesnoshownative)
        .Method("FisrtSetTarget", &G::FisrtSetTarget);
}

namespace {

// The entry of a per-level list, or null with one line naming what is missing.
GameObject* Entry(const std::vector<ObjectRef>& list, int index, std::string_view what) {
    // With 3 entries, indices 0 to 2 pass, while -1 and 3 are logged and give null. An entry that
    // exists but is unset also gives null, without a log line, so callers test the result in
    // either case.
    if (index < 0 || index >= int(list.size())) {
        Debug::Log(fmt::format("GameManagerSurvivalCare: {} has no entry {}", what, index));
        return nullptr;
    }
    return list[index].get();
}

void Place(GameObject* object, const ObjectRef& marker) {
    // Without an object or a marker nothing moves, and the object stays where the scene put it.
    if (!object || !marker) return;
    object->transform().SetPosition(marker->transform().position());
    object->transform().SetRotation(marker->transform().rotation());
}

}  // namespace

namespace {
// The ad calls in this class go through here and test the result for null, so a run without the
// manager logs a line and the level carries on.
MaxSDKManager* AdManager() {
    MaxSDKManager* ads = MaxSDKManager::instance.get();
    if (!ads) Debug::Log("GameManagerSurvivalCare: no ad manager in this run");
    return ads;
}
}  // namespace

void GameManagerSurvivalCare::ShowMrec(bool shown) {
    if (MaxSDKManager* ads = AdManager()) {
        if (shown)
            ads->ShowNative();
        else
            ads->HideNative();
    }
}

void GameManagerSurvivalCare::Awake() {
    // LevelPause and Info set the scale to 0, and BTN_Home and BTN_Retry load a scene without
    // restoring it. Resetting it here keeps a retry from the pause panel from starting frozen.
    Time::SetTimeScale(1);
    // A controller that is already live keeps the handle; a new one takes it only when the handle
    // reads empty.
    if (!ins) ins = this;
    // The kill counter lives for the whole run: a retried kill level must start from no kills.
    KillCounter::Reset();
}

const GameManagerSurvivalCare::levelsClass* GameManagerSurvivalCare::CurrentLevel() const {
    if (levelIndexCareSurv < 0 || levelIndexCareSurv >= int(Level.size())) {
        Debug::Log(fmt::format("GameManagerSurvivalCare: Level has no entry {}", levelIndexCareSurv));
        return nullptr;
    }
    // The pointer leads into the Level vector, so it must not be kept across a change to that
    // vector.
    return &Level[levelIndexCareSurv];
}

void GameManagerSurvivalCare::SetControlCanvas(bool shown) {
    GameManagerSurvivalCare* care = ins.get();
    if (!care) {
        Debug::Log("GameManagerSurvivalCare: no live care controller for the control canvas");
        return;
    }
    SetShown(care->controlCanves, shown);
}

void GameManagerSurvivalCare::SetJoystickShown(bool shown) {
    if (GameManagerSurvivalCare* care = ins.get())
        SetShown(care->joyStick, shown);
    else
        Debug::Log("GameManagerSurvivalCare: no live care controller for the joystick");
}

GameObject* GameManagerSurvivalCare::ChosenHorse() const { return Entry(horsePlayer, horseIndex, "horsePlayer"); }

void GameManagerSurvivalCare::SwitchRoadTraffic() {
    GameObject* traffic = RoadTraffic.get();
    if (!traffic) return;
    // Activating the object does not enable a component that is switched off by itself, so both
    // are turned on.
    traffic->SetActive(true);
    if (auto* controller = traffic->GetComponent<RoadTrafficController>()) controller->SetEnabled(true);
}

void GameManagerSurvivalCare::Start() {
    Time::SetTimeScale(1);
    ShowMrec(false);
    // Adding 0 pays nothing but brings the saved total into the label and totalcoins.
    SetCoins(0);
    // Saved values replace whatever the scene set, with 0 as the default. They are not
    // range-checked here, which is why later lookups go through CurrentLevel and ChosenHorse.
    levelIndexCareSurv = PlayerPrefs::GetInt(SavedProgress::LevelIndexsurvival, 0);
    horseIndex = PlayerPrefs::GetInt(SavedProgress::HorseIndex, 0);

    // Levels 2 and 3 get traffic and the timer object, each hiding one more object; level 5 gets
    // no traffic from here and shows the horse's saddle; any other index gets traffic alone.
    switch (levelIndexCareSurv) {
        case 2:
            SwitchRoadTraffic();
            SetShown(timeractive, true);
            SetShown(RiderRiding, false);
            break;
        case 3:
            SwitchRoadTraffic();
            SetShown(timeractive, true);
            SetShown(PlayerHealth, false);
            break;
        case 5: {
            SetShown(PlayerHealth, false);
            SetShown(riderPlayer, false);
            // The rider is hidden on this level, so the listener moves to the chosen horse.
            // Switching the rider's off first avoids having both on together.
            HorseKitLinks::SetListener(riderPlayer.get(), false);
            if (GameObject* horse = ChosenHorse()) {
                HorseKitLinks::SetListener(horse, true);
                // The saddle is found by position, as child 1 of the horse's child 0, so each
                // horse's hierarchy must keep that order.
                GameObject* first = horse->GetChild(0);
                GameObject* saddle = first ? first->GetChild(1) : nullptr;
                if (saddle)
                    saddle->SetActive(true);
                else
                    Debug::Log(
                        fmt::format("GameManagerSurvivalCare: {} has no child 1 under its child 0", PathOf(horse)));
            }
            break;
        }
        default: SwitchRoadTraffic(); break;
    }

    const levelsClass* level = CurrentLevel();
    if (level) Place(riderPlayer.get(), level->RiderStartPosition);
    GameObject* chosen = ChosenHorse();
    // The horse is placed before the loop below can activate it, so it first appears at its start
    // position.
    if (level) Place(chosen, level->playerStartPosition);

    // A bought slot activates the chosen horse, not its own. With slots 0 and 2 bought and horse 2
    // chosen, slots 0 and 2 both activate horse 2, and slot 1 is hidden. Bought horses that were
    // not chosen keep the state the scene gave them, and on a cart level so does a bought chosen
    // one.
    for (int slot = 0; slot < int(horsePlayer.size()); ++slot) {
        if (PlayerPrefs::GetInt(SavedProgress::SlotKey(SavedProgress::HorseBought, slot), 0) == 1) {
            if (chosen && level && !level->isCart) chosen->SetActive(true);
        } else {
            SetShown(horsePlayer[slot], false);
        }
    }
    // The level's objects come on last, so code that runs on their activation finds rider and
    // horse already placed.
    if (level) SetShown(level->levelObjects, true);
}

void GameManagerSurvivalCare::LateUpdate() {
    if (GameObject* cam = playerCamera.get())
        if (auto* camera = cam->GetComponent<Camera>()) camera->farClipPlane = 200;
}

void GameManagerSurvivalCare::SetCoins(int Reward) {
    const int sum = SavedProgress::AddCoins(Reward);
    if (Text* t = txtCoins.get()) t->text = std::to_string(sum);
    // This is the whole balance after the reward, not the reward itself; congodoublecoin reads it
    // later.
    totalcoins = sum;
    Debug::Log(fmt::format("checkcoins{}", sum));
}

bool GameManagerSurvivalCare::TooLateForSuccess() {
    const GameManagerSurvivalCare* care = ins.get();
    // For a level completed in frame 100, a step in frame 100 gets false and may still show its
    // success, while one in frame 101 gets true. A failure gives true even in its own frame.
    // Without a live controller the answer is false.
    return care && care->isGameEnd && (care->failed_ || care->endFrame_ != Time::frameCount());
}

void GameManagerSurvivalCare::LevelComplete() {
    // This guard keeps a second call, or one after a failure, from paying and unlocking again.
    if (isGameEnd) return;
    SendLevelEvent("Success_Level", levelIndexCareSurv);
    {
        // The level's pay and the level it unlocks land together.
        const PlayerPrefs::Transaction result;
        // Both saves must stay inside this block to belong to the transaction. Free mode is paid
        // the same 200 coins but unlocks nothing.
        SetCoins(200);
        if (!isFreeMode) SavedProgress::UnlockAfter(SavedProgress::UnlockedLevelCareSurvival, levelIndexCareSurv);
    }
    SetShown(pnlLevelComplete, true);
    if (Text* counter = txtCoins.get()) CoinFlight::Launch(&counter->gameObject(), cointext.get());
    ShowMrec(true);
    isGameEnd = true;
    endFrame_ = Time::frameCount();
    // In free mode the horse stays visible after success, whereas LevelFail hides it in either
    // mode.
    if (!isFreeMode)
        if (GameObject* horse = ChosenHorse()) horse->SetActive(false);
    SetShown(controlCanves, false);
}

void GameManagerSurvivalCare::LevelFailBecause(std::string why) {
    // Checked here as well as in LevelFail, so that a late caller cannot overwrite the reason of
    // an earlier failure. The text is set before the panel opens.
    if (isGameEnd) return;
    if (Text* reason = txtFailReason.get()) reason->text = std::move(why);
    LevelFail();
}

void GameManagerSurvivalCare::LevelFail() {
    if (isGameEnd) return;
    SendLevelEvent("Failed_Level", levelIndexCareSurv);
    if (MaxSDKManager* ads = AdManager()) {
        ads->ShowNative();
        ads->ShowInterStial();
    }
    if (AudioSource* sound = MFailSound.get()) sound->Play();
    SetShown(pnlLevelFail, true);
    isGameEnd = true;
    // Without this flag, a success step running later in the same frame would still pass
    // TooLateForSuccess, because endFrame_ equals the current frame.
    failed_ = true;
    endFrame_ = Time::frameCount();
    if (GameObject* horse = ChosenHorse()) horse->SetActive(false);
    SetShown(controlCanves, false);
}

void GameManagerSurvivalCare::GameOver() {
    SetShown(controlCanves, false);
    SetShown(joyStick, false);
    SetShown(pnlLevelFail, true);
}

void GameManagerSurvivalCare::BTN_Ins_OK() {
    if (GameObject* music = bgsound.get())
        if (auto* source = music->GetComponent<AudioSource>()) source->SetEnabled(true);
    ShowMrec(false);
    // Level and GameLevels are separate lists under the same index: Start shows levelObjects at
    // load, while this entry waits until the instructions are accepted.
    if (GameObject* level = Entry(GameLevels, levelIndexCareSurv, "GameLevels")) level->SetActive(true);
    // Level 0 begins without the control canvas and returns before the camera component is
    // enabled; the other levels get both here.
    if (levelIndexCareSurv == 0) {
        SetShown(controlCanves, false);
        return;
    }
    SetShown(controlCanves, true);
    if (GameObject* cam = playerCamera.get())
        if (auto* camera = cam->GetComponent<Camera>()) camera->SetEnabled(true);
}

void GameManagerSurvivalCare::StartCutSceneEnd() { SetShown(pnlInstruction, true); }

void GameManagerSurvivalCare::ShowInstructionsFreeMode() { SetShown(pnlInstruction_FreeMode, true); }

void GameManagerSurvivalCare::Delay_ShowInstructionsFreeMode() { Invoke("ShowInstructionsFreeMode", 1); }

void GameManagerSurvivalCare::LevelPause() {
    ShowMrec(true);
    // A scale of 0 halts what moves by game time, so every pause needs a matching resume or a
    // scene start that resets the scale.
    Time::SetTimeScale(0);
    SetShown(pnlLevelPause, true);
}

void GameManagerSurvivalCare::LevelResume() {
    ShowMrec(false);
    Time::SetTimeScale(1);
    SetShown(pnlLevelPause, false);
}

void GameManagerSurvivalCare::Info() {
    ShowMrec(true);
    SetShown(pnlInfo, true);
    Time::SetTimeScale(0);
}

void GameManagerSurvivalCare::Info_Resume() {
    ShowMrec(false);
    SetShown(pnlInfo, false);
    // The pause and info panels share one scale and keep no count, so closing either sets time
    // running whatever else is open.
    Time::SetTimeScale(1);
}

void GameManagerSurvivalCare::PlayNextLevelSurvivalCare() {
    if (MaxSDKManager* ads = AdManager()) ads->ShowInterStial();
    // Stored before the load, so that the value is there when the menu scene starts.
    PlayerPrefs::SetInt(SavedProgress::LoadLevelSelection, 2);
    SceneManager::LoadScene("MainMenu");
}

void GameManagerSurvivalCare::BTN_Home() {
    SendLevelEvent("Home from_Level", levelIndexCareSurv);
    SceneManager::LoadScene("MainMenu");
}

void GameManagerSurvivalCare::BTN_Retry() {
    SendLevelEvent("Restarted_Level", levelIndexCareSurv);
    ShowMrec(true);
    // This class only reads the saved level and horse indices, so the reloaded scene starts the
    // same level with the same horse unless they are changed elsewhere.
    SceneManager::LoadScene(SceneManager::activeSceneBuildIndex());
}

void GameManagerSurvivalCare::BTN_DoubleCoins() {
    MaxSDKManager* ads = AdManager();
    if (!ads) return;
    // The ad manager outlives this scene; the reward must find this controller or nothing.
    const Ref<GameManagerSurvivalCare> self(this);
    // Pressing the button adds no coins by itself; the payout happens only when the ad manager
    // runs this callback.
    ads->ShowRewardedAd([self] {
        if (GameManagerSurvivalCare* controller = self.get()) controller->congodoublecoin();
    });
}

void GameManagerSurvivalCare::congodoublecoin() {
    SetCoins(totalcoins);
    if (Text* counter = txtCoins.get()) CoinFlight::Launch(&counter->gameObject(), coin2xbtn.get());
    SetShown(congo2xpanel, true);
    SetShown(cointotaltext, true);
    // Hiding the button after the payout keeps the offer from being pressed again on this panel.
    SetShown(coin2xbtn, false);
    SetShown(cointext, false);
}

void GameManagerSurvivalCare::AttackbtnActive() {
    // Activates only child 0 of the tagged object, so the first arrow of the route must stay first
    // among its children.
    auto firstRouteArrow = [] {
        GameObject* arrows = Engine::Get().FindWithTag("RoadArrows");
        GameObject* first = arrows ? arrows->GetChild(0) : nullptr;
        if (first)
            first->SetActive(true);
        else
            Debug::Log("GameManagerSurvivalCare: no route arrows tagged RoadArrows with a first child");
    };
    // Indices start at 0 while the checkpoint names count from one: index 1 hides
    // CheckpointLevelSecond and index 4 hides CheckPointlevelfive. Levels 1 and 4 also get the
    // attack button and the first arrow, level 3 only the arrow, and level 2 neither.
    switch (levelIndexCareSurv) {
        case 1:
            SetShown(Attackbtn, true);
            SetShown(CheckpointLevelSecond, false);
            firstRouteArrow();
            break;
        case 2: SetShown(CheckPointlevelthree, false); break;
        case 3:
            SetShown(CheckPointlevelfour, false);
            firstRouteArrow();
            break;
        case 4:
            SetShown(Attackbtn, true);
            SetShown(CheckPointlevelfive, false);
            firstRouteArrow();
            break;
        default: break;
    }
}

// The second argument has no effect, and the bound form passes 0 for it.
void GameManagerSurvivalCare::RateUsPanel(bool yes, float /*num*/) {
    if (GameObject* dialog = RateUs.get())
        if (auto* canvas = dialog->GetComponent<Canvas>()) canvas->SetEnabled(yes);
    if (GameObject* anim = RateUsPanelAnim.get())
        if (auto* stars = anim->GetComponent<RateUsStarManager>()) stars->test();
    // The controls are hidden on closing as well as on opening; closeRateUs goes straight on to
    // LevelComplete, which hides them too.
    SetShown(controlCanves, false);
}

void GameManagerSurvivalCare::closeRateUs() {
    RateUsPanel(false, 0);
    // Dismissing the dialog is what completes the level, with its pay and unlock. If the level has
    // already ended, the call returns at once.
    LevelComplete();
}

void GameManagerSurvivalCare::yesnohidenative() { ShowMrec(false); }

void GameManagerSurvivalCare::yesnoshownative() { ShowMrec(true); }

void GameManagerSurvivalCare::FisrtSetTarget() {
    // The arrow must already be live when this is called: without one, the request is logged and
    // not repeated later.
    if (arrowsurvivalcare* arrow = arrowsurvivalcare::instance.get())
        arrow->SetFirstTarget();
    else
        Debug::Log("GameManagerSurvivalCare: no care route arrow to set the first target of");
}

}  // namespace quill
