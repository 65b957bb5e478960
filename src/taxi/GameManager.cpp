/*
 * Runs one level from scene start to end panel. Start picks the level, places the rider and opens
 * with a cut scene, a phone call or the instruction panel; BTN_Ins_OK then gives the controls
 * back, and LevelComplete or LevelFail closes the level. These steps share levelIndex, which
 * CurrentLevel checks against the Level list at each use. Coins pass through SetCoins, so that
 * store, totalcoins and counter agree.
 */
#include "taxi/GameManager.h"

#include <fmt/format.h>

#include "ads/InitWithDefault.h"
#include "ads/MaxSDKManager.h"
#include "frontend/RateUsStarManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/media/Camera.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "presentation/CoinFlight.h"
#include "progress/SavedProgress.h"
#include "taxi/LevelInstruction.h"
#include "taxi/arrow.h"

namespace quill {
QUILL_COMPONENT(GameManager)

namespace {
MaxSDKManager* Ads() { return MaxSDKManager::instance.get(); }
void ShowNative() {
    if (auto* ads = Ads()) ads->ShowNative();
}
void HideNative() {
    if (auto* ads = Ads()) ads->HideNative();
}
}  // namespace

void GameManager::Awake() {
    // LevelPause and Info set the scale to 0, and BTN_Home and BTN_Retry load a scene without
    // restoring it, so the next controller does it here.
    Time::SetTimeScale(1);
    if (!instance) instance = this;
}

const GameManager::levelsClass* GameManager::CurrentLevel() const {
    if (levelIndex < 0 || levelIndex >= int(Level.size())) return nullptr;
    return &Level[std::size_t(levelIndex)];
}

GameObject* GameManager::ChosenHorse() const {
    if (horseIndex < 0 || horseIndex >= int(horsePlayer.size())) return nullptr;
    return horsePlayer[std::size_t(horseIndex)].get();
}

// Null when the record, its levelObjects or the LevelInstruction is missing; both callers treat
// that like an empty list. The pointer leads into the component itself, so it is fetched afresh
// for each use and not kept.
const std::vector<std::string>* GameManager::PhoneLines() const {
    const levelsClass* level = CurrentLevel();
    if (!level || !level->levelObjects) return nullptr;
    auto* instruction = level->levelObjects->GetComponent<LevelInstruction>();
    return instruction ? &instruction->Instructions : nullptr;
}

void GameManager::Start() {
    Time::SetTimeScale(1);
    HideNative();
    // Adding 0 changes no balance and plays no chime; the call loads the stored balance into
    // totalcoins and the counter.
    SetCoins(0);
    ChooseLevel();
    const levelsClass* level = CurrentLevel();
    // ShowHorses and OpenLevel use the record without a null check, so this return must stay ahead
    // of them.
    if (!level) {
        Debug::Log("GameManager: this scene has no level records");
        return;
    }
    if (riderPlayer && level->playerStartPosition) {
        const Transform& start = level->playerStartPosition->transform();
        riderPlayer->transform().SetPosition(start.position());
        riderPlayer->transform().SetRotation(start.rotation());
    }
    if (!isFreeMode) ShowHorses();
    gameTime = level->levelTime;
    SetShown(level->levelObjects, true);
    std::string first;
    if (level->levelObjects)
        if (auto* instruction = level->levelObjects->GetComponent<LevelInstruction>())
            first = instruction->firstInstruction;
    // Without a LevelInstruction the string is empty, which clears whatever text the scene had in
    // both places.
    if (auto* t = txtFirstInstruction.get()) t->text = first;
    if (auto* t = txtInfoInstruction.get()) t->text = first;
    SetShown(boxCollider, level->isCart);
    SetShown(playerCart, level->isCart);
    if (auto* b = btnFly.get()) b->gameObject().SetActive(!level->isCart);
    OpenLevel();
}

// The test switch wins over free ride, and free ride over the store. Only the last branch reads
// the saved horse; in the other two horseIndex keeps the value it already had.
void GameManager::ChooseLevel() {
    if (test) {
        levelIndex = testLevel;
    } else if (isFreeMode) {
        Invoke("MiniMapSetActive", 2);
    } else {
        levelIndex = PlayerPrefs::GetInt(SavedProgress::LevelIndex);
        horseIndex = PlayerPrefs::GetInt(SavedProgress::HorseIndex, 0);
    }
    // A saved index that names no level (a store from another version, say) plays level 0.
    if (!Level.empty() && !CurrentLevel()) {
        Debug::Log(fmt::format("GameManager: level {} does not exist; playing level 0", levelIndex));
        levelIndex = 0;
    }
    // Sent after the correction above, so the event names the level really played: a saved 9 with
    // 5 records is reported as 0.
    if (!test && !isFreeMode) SendLevelEvent("Start_Level", levelIndex);
}

// A bought slot switches on the chosen horse, not its own; an unbought slot hides its own. With
// horse 2 chosen and slots 0 and 2 of four bought, horse 2 is shown and 1 and 3 are hidden, while
// horse 0 keeps the state the scene gave it. A cart level shows no horse here but still hides the
// unbought ones.
void GameManager::ShowHorses() {
    const levelsClass* level = CurrentLevel();
    GameObject* chosen = ChosenHorse();
    bool missingLogged = false;
    for (std::size_t slot = 0; slot < horsePlayer.size(); ++slot) {
        if (PlayerPrefs::GetInt(SavedProgress::SlotKey(SavedProgress::HorseBought, int(slot))) == 1) {
            if (level->isCart) continue;
            if (chosen) {
                chosen->SetActive(true);
            } else if (!missingLogged) {
                // Each bought slot would otherwise log the same missing horse again.
                missingLogged = true;
                Debug::Log(fmt::format("GameManager: horse slot {} does not exist", horseIndex));
            }
        } else {
            SetShown(horsePlayer[slot], false);
        }
    }
}

// The first matching case wins, so a record with both a cut scene and a phone call opens with the
// cut scene. The follow camera is left alone in the cut-scene and instruction cases; BTN_Ins_OK
// enables it later.
void GameManager::OpenLevel() {
    const levelsClass& level = *CurrentLevel();
    auto enableFollowCamera = [this] {
        if (!playerCamera) return;
        if (auto* follow = playerCamera->GetComponent<FollowCamera>()) follow->SetEnabled(true);
    };
    if (level.haveCutScene) {
        SetShown(controlCanves, false);
        SetShown(level.cutSceneObject, true);
    } else if (level.havePhoneCall) {
        enableFollowCamera();
        SetShown(controlCanves, false);
        SetShown(pnlPhoneCall, true);
        PhoneCall();
    } else if (isFreeMode) {
        enableFollowCamera();
        // Start has shown the current record's objects only; free ride needs those of every record
        // at once.
        for (const auto& record : Level) SetShown(record.levelObjects, true);
    } else {
        ShowNative();
        SetShown(pnlInstruction, true);
    }
}

void GameManager::LateUpdate() {
    // Written again each frame, so a far plane set elsewhere does not last.
    if (playerCamera)
        if (auto* cam = playerCamera->GetComponent<Camera>()) cam->farClipPlane = 200;
}

// Reward is added to the wallet and does not replace it: with 500 stored, SetCoins(200) leaves 700
// in the store, in totalcoins and on the counter.
void GameManager::SetCoins(int Reward) {
    totalcoins = SavedProgress::AddCoins(Reward);
    if (auto* t = txtCoins.get()) t->text = std::to_string(totalcoins);
}

void GameManager::PhoneCall() {
    const auto* lines = PhoneLines();
    // A level without lines shows an empty line; its OK then opens the instructions.
    std::string line;
    if (lines && phoneCallIndex >= 0 && phoneCallIndex < int(lines->size()))
        line = (*lines)[std::size_t(phoneCallIndex)];
    if (auto* t = txtPhoneInstructions.get()) t->text = line;
    // Steps on even when no line was found, so the index stands one past the line on screen.
    ++phoneCallIndex;
}

void GameManager::PhoneCall_OK_BTN() {
    const auto* lines = PhoneLines();
    const int count = lines ? int(lines->size()) : 0;
    if (phoneCallIndex < count) {
        PhoneCall();
        return;
    }
    ShowNative();
    SetShown(pnlInstruction, true);
}

void GameManager::StartCutSceneEnd() {
    ShowNative();
    SetShown(pnlInstruction, true);
}

void GameManager::BTN_Ins_OK() {
    isGameStarted = true;
    HideNative();
    // The cut-scene object stays up behind the instruction panel until this press.
    if (const levelsClass* level = CurrentLevel(); level && level->haveCutScene) SetShown(level->cutSceneObject, false);
    SetShown(pnlPhoneCall, false);
    SetShown(controlCanves, true);
    if (playerCamera)
        if (auto* follow = playerCamera->GetComponent<FollowCamera>()) follow->SetEnabled(true);
    Invoke("MiniMapSetActive", 2);
}

void GameManager::ShowInstructionsFreeMode() { SetShown(pnlInstruction_FreeMode, true); }

void GameManager::Delay_ShowInstructionsFreeMode() { Invoke("ShowInstructionsFreeMode", 1); }

// Pays and unlocks first, then swaps the play view for the completion panel. Each call pays again,
// since isGameEnd is set here but not tested.
void GameManager::LevelComplete() {
    SendLevelEvent("Success_Level", levelIndex);
    if (auto* s = MCSound.get()) s->Play();
    // The level's pay and the level it unlocks land together.
    const PlayerPrefs::Transaction result;
    SetCoins(200);
    if (Text* counter = txtCoins.get()) CoinFlight::Launch(&counter->gameObject(), cointext.get());
    // Free ride pays the same 200 coins but leaves the unlocked level as it is.
    if (!isFreeMode) {
        SavedProgress::UnlockAfter(SavedProgress::UnlockedLevel, levelIndex);
        if (const levelsClass* level = CurrentLevel(); level && level->haveEndCutscene)
            SetShown(level->endCutSceneObject, false);
    }
    SetShown(pnlLevelComplete, true);
    ShowNative();
    isGameEnd = true;
    SetShown(riderPlayer, false);
    if (!isFreeMode)
        if (GameObject* horse = ChosenHorse()) horse->SetActive(false);
    SetShown(controlCanves, false);
}

// Closes the level like LevelComplete, but pays no coins and unlocks nothing; an interstitial is
// requested as well.
void GameManager::LevelFail() {
    SendLevelEvent("Failed_Level", levelIndex);
    if (auto* s = MFSound.get()) s->Play();
    ShowNative();
    if (auto* ads = Ads()) ads->ShowInterStial();
    SetShown(pnlLevelFail, true);
    isGameEnd = true;
    SetShown(riderPlayer, false);
    if (GameObject* horse = ChosenHorse()) horse->SetActive(false);
    SetShown(controlCanves, false);
}

// Scaled time stands still until LevelResume sets the scale back to 1.
void GameManager::LevelPause() {
    ShowNative();
    Time::SetTimeScale(0);
    SetShown(pnlLevelPause, true);
}

void GameManager::LevelResume() {
    HideNative();
    Time::SetTimeScale(1);
    SetShown(pnlLevelPause, false);
}

void GameManager::Info() {
    ShowNative();
    SetShown(pnlInfo, true);
    Time::SetTimeScale(0);
}

void GameManager::Info_Resume() {
    HideNative();
    SetShown(pnlInfo, false);
    Time::SetTimeScale(1);
}

void GameManager::PlayNextLevel() {
    if (isFreeMode) {
        SceneManager::LoadScene("FreeMode");
        return;
    }
    if (auto* ads = Ads()) ads->ShowInterStial();
    // Stored before the load, so that the flag is already in place when the menu scene starts.
    PlayerPrefs::SetInt(SavedProgress::LoadLevelSelection, 1);
    SceneManager::LoadScene("MainMenu");
}

void GameManager::BTN_Home() {
    SendLevelEvent("Home from_Level", levelIndex);
    SceneManager::LoadScene("MainMenu");
}

// Reloads the scene by its build index. Finishing a level changes the unlock counter but not the
// stored LevelIndex, so a normal level opens again as itself.
void GameManager::BTN_Retry() {
    SendLevelEvent("Restarted_Level", levelIndex);
    ShowNative();
    SceneManager::LoadScene(SceneManager::activeSceneBuildIndex());
}

void GameManager::BTN_DoubleCoins() {
    auto* ads = Ads();
    if (!ads) return;
    // The ad manager outlives this scene: the reward reaches this controller only while it lives.
    ads->ShowRewardedAd([self = Ref<GameManager>(this)] {
        if (GameManager* gm = self.get()) gm->congodoublecoin();
    });
}

void GameManager::congodoublecoin() {
    // totalcoins is the whole balance as of the last SetCoins, not only this level's pay: 700
    // becomes 1,400, held at the 32-bit limit.
    SetCoins(totalcoins);
    if (Text* counter = txtCoins.get()) CoinFlight::Launch(&counter->gameObject(), coin2xbtn.get());
    SetShown(congo2xpanel, true);
    SetShown(cointotaltext, true);
    SetShown(coin2xbtn, false);
    SetShown(cointext, false);
}

// Switches the Canvas component and not the object, so the panel's object stays active. The star
// call and the hiding of the controls happen on closing as well as on opening.
void GameManager::RateUsPanel(bool yes, float /*num*/) {
    if (RateUs)
        if (auto* canvas = RateUs->GetComponent<Canvas>()) canvas->SetEnabled(yes);
    if (RateUsPanelAnim)
        if (auto* stars = RateUsPanelAnim->GetComponent<RateUsStarManager>()) stars->test();
    SetShown(controlCanves, false);
}

void GameManager::RateUsPanelShow(bool yes) { RateUsPanel(yes, 0); }

// Closing the rating panel is what completes the level here, with its pay and unlock.
void GameManager::closeRateUs() {
    RateUsPanel(false, 0);
    LevelComplete();
}

void GameManager::footprintsdeactive() {
    Engine& engine = Engine::Get();
    if (GameObject* footprints = engine.FindWithTag("FirstPointHorsePick")) footprints->SetActive(false);
    // Only the first child of the tagged road object is switched on; its other children are left
    // as they are.
    if (GameObject* road = engine.FindWithTag("RoadArrows"))
        if (GameObject* first = road->GetChild(0)) first->SetActive(true);
}

void GameManager::yesnohidenative() { HideNative(); }

void GameManager::yesnoshownative() { ShowNative(); }

void GameManager::MiniMapSetActive() {
    SetShown(MiniMap_Camera, true);
    SetShown(MiniMap_Canves, true);
}

void GameManager::FisrtSetTarget() {
    if (arrow* a = arrow::instance.get()) a->SetFirstTarget();
}

}  // namespace quill
