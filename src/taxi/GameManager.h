/*
 * Declares the level controller's scene references, level records and running state, and registers
 * them by name for the platform. Start settles levelIndex and horseIndex; CurrentLevel and
 * ChosenHorse turn them into a record or an object on each call, with null for an index out of
 * range. The public methods are the steps that buttons, cut scenes and other components drive, and
 * other components reach the controller through the static instance. Results flow back out through
 * the text, panel and sound references.
 */
#pragma once
// The controller of a taxi level scene ("MainScene") and of the free ride ("FreeMode"): picks
// the level and the horse, opens the level with a cut scene, a phone call or the instruction
// panel, and ends it with the completion panel, coins and the next level unlocked.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Ui.h"

namespace quill {

// One controller serves both scenes, with isFreeMode choosing between their rules. Code that
// reaches it through instance has to allow for null, as there may be no controller in the scene.
class GameManager : public Component {
public:
    // One level record, by level index.
    struct levelsClass {
        // Shown when the level starts. Its LevelInstruction component supplies the first
        // instruction and the phone lines, so without this object a level has no texts.
        ObjectRef levelObjects;
        // Copied into gameTime by Start.
        float levelTime = 0;
        // Looked at only when haveCutScene is false.
        bool havePhoneCall = false;
        // Takes precedence over the phone call and the plain instruction panel. BTN_Ins_OK also
        // tests it before hiding cutSceneObject.
        bool haveCutScene = false;
        ObjectRef cutSceneObject;
        // Makes LevelComplete hide endCutSceneObject before the completion panel appears; free
        // ride skips this.
        bool haveEndCutscene = false;
        ObjectRef endCutSceneObject;
        // A cart level shows playerCart and boxCollider, hides the fly button and leaves the
        // chosen horse unshown.
        bool isCart = false;
        // Gives the rider both position and rotation; when unset, the rider stays where the scene
        // put it.
        ObjectRef playerStartPosition;

        // Registers each member under a string name. A member added to the record needs its own
        // entry here to be known to the builder, and a renamed one needs its string considered
        // too.
        static void DeclareRecord(RecordBuilder<levelsClass>& r) {
            r.Name("levelsClass")
                .Field("levelObjects", &levelsClass::levelObjects)
                .Field("levelTime", &levelsClass::levelTime)
                .Field("havePhoneCall", &levelsClass::havePhoneCall)
                .Field("haveCutScene", &levelsClass::haveCutScene)
                .Field("cutSceneObject", &levelsClass::cutSceneObject)
                .Field("haveEndCutscene", &levelsClass::haveEndCutscene)
                .Field("endCutSceneObject", &levelsClass::endCutSceneObject)
                .Field("isCart", &levelsClass::isCart)
                .Field("playerStartPosition", &levelsClass::playerStartPosition);
        }
    };

    // Filled by the first controller to wake; a later one does not replace it while it is still
    // set.
    static inline Ref<GameManager> instance;

    bool isNextFreeMode = false;
    // Makes Start play testLevel whatever the store holds. The saved horse is then not read and no
    // start event is sent.
    bool test = false;
    int testLevel = 0;
    // Free ride reads neither level nor horse from the store, shows no horses through ShowHorses,
    // shows the objects of all records and unlocks no level at the end.
    bool isFreeMode = false;
    ObjectRef riderPlayer;
    // Indexed by horse slot, the same number that ends the bought key: entry 2 belongs to
    // "HorseBought2". Reordering the list would attach saved purchases to other horses.
    std::vector<ObjectRef> horsePlayer;
    // Expected to carry both the Camera, whose far plane is kept at 200, and the FollowCamera,
    // which is enabled once play begins. Either may be missing.
    ObjectRef playerCamera;
    // Hidden during cut scenes, phone calls and end panels; BTN_Ins_OK brings it back. Checkpoints
    // switch it too, through this reference.
    ObjectRef controlCanves;
    // Checkpoints look here for the MobileJoystick and take the first child as the knob.
    ObjectRef joyStick;
    ObjectRef controlCanves_OnBording;
    ObjectRef onBording_Horse;
    ObjectRef firstLevelHorse;
    ObjectRef firstLevelHorse_2;
    ObjectRef boxCollider;
    ObjectRef playerCart;
    ObjectRef MiniMap_Camera;
    ObjectRef MiniMap_Canves;
    ObjectRef Cart;
    Ref<Button> btnFly;
    ObjectRef pnlDoubleCoins;
    std::vector<ObjectRef> endPoints;
    std::vector<ObjectRef> startPoints;
    std::vector<Ref<MapMarker>> freeModePickupPoints;
    ObjectRef pnlLevelComplete;
    ObjectRef pnlLevelFail;
    ObjectRef pnlLevelPause;
    ObjectRef pnlInstruction;
    ObjectRef pnlInstruction_FreeMode;
    ObjectRef pnlInfo;
    ObjectRef pnlPickHorse;
    ObjectRef pnlPhoneCall;
    Ref<Text> txtPhoneInstructions;

private:
    int phoneCallIndex = 0;

public:
    // Start gives this and txtInfoInstruction the same first instruction, so the info panel can
    // repeat it during play.
    Ref<Text> txtFirstInstruction;
    Ref<Text> txtInfoInstruction;
    Ref<Text> txtCoins;

private:
    // Becomes true when the instruction panel is confirmed and is not set back by this class; a
    // newly loaded controller starts from false.
    bool isGameStarted = false;
    // Set by success and failure alike, so it tells that the level is over but not how it ended.
    bool isGameEnd = false;

public:
    // Holds the level's time as the record gives it; this class sets it once, in Start, and does
    // not count it down.
    float gameTime = 0;
    // Index into Level. In free ride it starts from the value set on the component, and Start puts
    // it to 0 when it names no record.
    int levelIndex = 0;
    // Index into horsePlayer. Unlike levelIndex it is not corrected when out of range; ChosenHorse
    // then gives null.
    int horseIndex = 0;
    // Needs a Canvas on this very object, since RateUsPanel switches that component. The star
    // manager is looked up on RateUsPanelAnim instead.
    ObjectRef RateUs;
    ObjectRef RateUsPanelAnim;
    ObjectRef congo2xpanel;
    ObjectRef coin2xbtn;
    ObjectRef cointotaltext;
    ObjectRef cointext;
    // A copy of the stored balance, renewed by SetCoins only. Coins added elsewhere through
    // SavedProgress appear here at the next SetCoins call.
    int totalcoins = 0;
    Ref<AudioSource> MCSound;
    Ref<AudioSource> MFSound;
    // The position in this list is the level number used by the store, the events and the unlock
    // counter, so inserting a record shifts the saved levels after it.
    std::vector<levelsClass> Level;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // The amount is signed: a negative one takes coins away without the chime, and 0 just
    // refreshes the counter.
    void SetCoins(int Reward);
    void PhoneCall();
    void PhoneCall_OK_BTN();
    void StartCutSceneEnd();
    void BTN_Ins_OK();
    void ShowInstructionsFreeMode();
    void Delay_ShowInstructionsFreeMode();
    void LevelComplete();
    void LevelFail();
    void LevelPause();
    void LevelResume();
    void Info();
    void Info_Resume();
    void PlayNextLevel();
    void BTN_Home();
    void BTN_Retry();
    void BTN_DoubleCoins();
    // Runs when the rewarded ad grants its reward, if this controller still exists then.
    void congodoublecoin();
    void RateUsPanel(bool yes, float num);
    // The bound form of RateUsPanel: a binding passes one argument, the flag.
    void RateUsPanelShow(bool yes);
    // Ends the level as well as closing the panel, so it should be bound only where the level is
    // finished.
    void closeRateUs();
    void footprintsdeactive();
    void yesnohidenative();
    void yesnoshownative();
    void MiniMapSetActive();
    void FisrtSetTarget();

    // The record of the level being played, or null when the index names none.
    const levelsClass* CurrentLevel() const;
    // The chosen horse, or null when the slot names none.
    GameObject* ChosenHorse() const;
    // The lines of the current level's phone call (none without a LevelInstruction).
    const std::vector<std::string>* PhoneLines() const;
    // These three give other code a read-only view of the private state.
    int PhoneCallIndex() const { return phoneCallIndex; }
    bool GameStarted() const { return isGameStarted; }
    bool GameEnded() const { return isGameEnd; }

    // The strings are the names that scenes, bindings and delayed calls use, so they have to stay
    // in step with those users when a member is renamed.
    static void Declare(TypeBuilder<GameManager>& d) {
        d.Static("instance", &GameManager::instance, StaticAccess::ReadOnly)
            .Field("isNextFreeMode", &GameManager::isNextFreeMode)
            .Field("test", &GameManager::test)
            .Field("testLevel", &GameManager::testLevel)
            .Field("isFreeMode", &GameManager::isFreeMode)
            .Field("riderPlayer", &GameManager::riderPlayer)
            .Field("horsePlayer", &GameManager::horsePlayer)
            .Field("playerCamera", &GameManager::playerCamera)
            .Field("controlCanves", &GameManager::controlCanves)
            .Field("joyStick", &GameManager::joyStick)
            .Field("controlCanves_OnBording", &GameManager::controlCanves_OnBording)
            .Field("onBording_Horse", &GameManager::onBording_Horse)
            .Field("firstLevelHorse", &GameManager::firstLevelHorse)
            .Field("firstLevelHorse_2", &GameManager::firstLevelHorse_2)
            .Field("boxCollider", &GameManager::boxCollider)
            .Field("playerCart", &GameManager::playerCart)
            .Field("MiniMap_Camera", &GameManager::MiniMap_Camera)
            .Field("MiniMap_Canves", &GameManager::MiniMap_Canves)
            .Field("Cart", &GameManager::Cart)
            .Field("btnFly", &GameManager::btnFly)
            .Field("pnlDoubleCoins", &GameManager::pnlDoubleCoins)
            .Field("endPoints", &GameManager::endPoints)
            .Field("startPoints", &GameManager::startPoints)
            .Field("freeModePickupPoints", &GameManager::freeModePickupPoints)
            .Field("pnlLevelComplete", &GameManager::pnlLevelComplete)
            .Field("pnlLevelFail", &GameManager::pnlLevelFail)
            .Field("pnlLevelPause", &GameManager::pnlLevelPause)
            .Field("pnlInstruction", &GameManager::pnlInstruction)
            .Field("pnlInstruction_FreeMode", &GameManager::pnlInstruction_FreeMode)
            .Field("pnlInfo", &GameManager::pnlInfo)
            .Field("pnlPickHorse", &GameManager::pnlPickHorse)
            .Field("pnlPhoneCall", &GameManager::pnlPhoneCall)
            .Field("txtPhoneInstructions", &GameManager::txtPhoneInstructions)
            .Field("phoneCallIndex", &GameManager::phoneCallIndex)
            .Field("txtFirstInstruction", &GameManager::txtFirstInstruction)
            .Field("txtInfoInstruction", &GameManager::txtInfoInstruction)
            .Field("txtCoins", &GameManager::txtCoins)
            .Field("isGameStarted", &GameManager::isGameStarted)
            .Field("isGameEnd", &GameManager::isGameEnd)
            .Field("gameTime", &GameManager::gameTime)
            .Field("levelIndex", &GameManager::levelIndex)
            .Field("horseIndex", &GameManager::horseIndex)
            .Field("RateUs", &GameManager::RateUs)
            .Field("RateUsPanelAnim", &GameManager::RateUsPanelAnim)
            .Field("congo2xpanel", &GameManager::congo2xpanel)
            .Field("coin2xbtn", &GameManager::coin2xbtn)
            .Field("cointotaltext", &GameManager::cointotaltext)
            .Field("cointext", &GameManager::cointext)
            .Field("totalcoins", &GameManager::totalcoins)
            .Field("MCSound", &GameManager::MCSound)
            .Field("MFSound", &GameManager::MFSound)
            .Field("Level", &GameManager::Level);
        // Two names here need care. "RateUsPanel" is bound to RateUsPanelShow, the one-argument
        // form, and "MiniMapSetActive" and "ShowInstructionsFreeMode" are also passed as strings
        // to Invoke.
        d.Method("SetCoins", &GameManager::SetCoins)
            .Method("PhoneCall", &GameManager::PhoneCall)
            .Method("PhoneCall_OK_BTN", &GameManager::PhoneCall_OK_BTN)
            .Method("StartCutSceneEnd", &GameManager::StartCutSceneEnd)
            .Method("BTN_Ins_OK", &GameManager::BTN_Ins_OK)
            .Method("ShowInstructionsFreeMode", &GameManager::ShowInstructionsFreeMode)
            .Method("Delay_ShowInstructionsFreeMode", &GameManager::Delay_ShowInstructionsFreeMode)
            .Method("LevelComplete", &GameManager::LevelComplete)
            .Method("LevelFail", &GameManager::LevelFail)
            .Method("LevelPause", &GameManager::LevelPause)
            .Method("LevelResume", &GameManager::LevelResume)
            .Method("Info", &GameManager::Info)
            .Method("Info_Resume", &GameManager::Info_Resume)
            .Method("PlayNextLevel", &GameManager::PlayNextLevel)
            .Method("BTN_Home", &GameManager::BTN_Home)
            .Method("BTN_Retry", &GameManager::BTN_Retry)
            .Method("BTN_DoubleCoins", &GameManager::BTN_DoubleCoins)
            .Method("congodoublecoin", &GameManager::congodoublecoin)
            .Method("RateUsPanel", &GameManager::RateUsPanelShow)
            .Method("closeRateUs", &GameManager::closeRateUs)
            .Method("footprintsdeactive", &GameManager::footprintsdeactive)
            .Method("yesnohidenative", &GameManager::yesnohidenative)
            .Method("yesnoshownative", &GameManager::yesnoshownative)
            .Method("MiniMapSetActive", &GameManager::MiniMapSetActive)
            .Method("FisrtSetTarget", &GameManager::FisrtSetTarget);
    }

private:
    // ChooseLevel has to run before the other two, because they read the record it selects. Start
    // calls them only once CurrentLevel is known to be non-null.
    void ChooseLevel();
    void ShowHorses();
    void OpenLevel();
};

}  // namespace quill
