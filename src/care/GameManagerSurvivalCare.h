#pragma once
// The care scene's level controller: reads the chosen care level and horse, prepares the level
// (traffic, countdown, rider and horse placement, the level's objects), answers the instruction
// panel, pays and unlocks on completion, shows the failure panel, pauses and resumes, and leads
// back to the menu or into the same level again. The tasks themselves live in the level objects.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Ui.h"

namespace quill {

class GameManagerSurvivalCare : public Component {
public:
    struct levelsClass {
        ObjectRef levelObjects;
        bool isCart = false;
        ObjectRef playerStartPosition;
        ObjectRef RiderStartPosition;
        static void DeclareRecord(RecordBuilder<levelsClass>& r) {
            r.Name("levelsClass")
                .Field("levelObjects", &levelsClass::levelObjects)
                .Field("isCart", &levelsClass::isCart)
                .Field("playerStartPosition", &levelsClass::playerStartPosition)
                .Field("RiderStartPosition", &levelsClass::RiderStartPosition);
        }
    };

    static inline Ref<GameManagerSurvivalCare> ins;

    bool isNextFreeMode = false;
    bool test = false;
    int testLevel = 0;
    bool isFreeMode = false;
    ObjectRef riderPlayer;
    std::vector<ObjectRef> horsePlayer;
    ObjectRef playerCamera;
    ObjectRef controlCanves;
    ObjectRef joyStick;
    ObjectRef controlCanves_OnBording;
    ObjectRef onBording_Horse;
    ObjectRef boxCollider;
    ObjectRef playerCart;
    ObjectRef firstLevelHorse;
    ObjectRef firstLevelHorse_2;
    ObjectRef Cart;
    Ref<Button> btnFly;
    ObjectRef playerfronthealthbar;
    ObjectRef RoadTraffic;
    std::vector<ObjectRef> startPoints;
    std::vector<ObjectRef> endPoints;
    ObjectRef pnlLevelComplete;
    ObjectRef pnlLevelFail;
    ObjectRef pnlLevelPause;
    ObjectRef pnlInstruction;
    ObjectRef pnlInstruction_FreeMode;
    ObjectRef pnlInfo;
    ObjectRef pnlPickHorse;
    Ref<Text> txtFirstInstruction;
    Ref<Text> txtInfoInstruction;
    Ref<Text> txtCoins;
    // The failure panel's line saying why the level was lost.
    Ref<Text> txtFailReason;

private:
    bool isGameStarted = false;
    bool isGameEnd = false;

public:
    float gameTime = 0;
    int levelIndexCareSurv = 0;
    int horseIndex = 0;
    ObjectRef RateUs;
    ObjectRef RateUsPanelAnim;
    ObjectRef congo2xpanel;
    ObjectRef coin2xbtn;
    ObjectRef cointotaltext;
    ObjectRef cointext;
    int totalcoins = 0;
    ObjectRef bgsound;
    Ref<AudioSource> MFailSound;
    std::vector<levelsClass> Level;
    std::vector<ObjectRef> GameLevels;
    ObjectRef timeractive;
    ObjectRef RiderRiding;
    ObjectRef Attackbtn;
    ObjectRef PlayerHealth;
    ObjectRef CheckpointLevelSecond;
    ObjectRef CheckPointlevelthree;
    ObjectRef CheckPointlevelfour;
    ObjectRef CheckPointlevelfive;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void LevelComplete();
    void LevelFail();
    // Fails the level saying why ("The time ran out."), on the failure panel.
    void LevelFailBecause(std::string why);
    void GameOver();
    void SetCoins(int Reward);
    void BTN_Ins_OK();
    void StartCutSceneEnd();
    void ShowInstructionsFreeMode();
    void Delay_ShowInstructionsFreeMode();
    void LevelPause();
    void LevelResume();
    void Info();
    void Info_Resume();
    void PlayNextLevelSurvivalCare();
    void BTN_Home();
    void BTN_Retry();
    void BTN_DoubleCoins();
    void congodoublecoin();
    void AttackbtnActive();
    void RateUsPanel(bool yes, float num);
    void closeRateUs();
    void yesnohidenative();
    void yesnoshownative();
    void FisrtSetTarget();

    // Once the level has completed or failed, nothing may end it a second time.
    bool levelEnded() const { return isGameEnd; }
    // Whether the live controller's level has completed or failed: a task's delayed step that
    // would end it or show a failure does nothing then.
    static bool LevelHasEnded() {
        GameManagerSurvivalCare* care = ins.get();
        return care && care->isGameEnd;
    }
    // Whether a delayed step that would show a success comes too late: the level has failed, or
    // it completed in an earlier frame. A step due in the frame of the completion belongs to it
    // (a walk-off and the sweep over it end the level together, whichever runs first).
    static bool TooLateForSuccess();
    // The chosen horse, or null (with one log line) when "HorseIndex" names no entry.
    GameObject* ChosenHorse() const;
    // The tasks show and hide the control canvas through the live controller.
    static void SetControlCanvas(bool shown);
    static void SetJoystickShown(bool shown);

    static void Declare(TypeBuilder<GameManagerSurvivalCare>& d);

private:
    // The bound form of RateUsPanel: scene bindings pass one argument.
    void RateUsPanelBound(bool yes) { RateUsPanel(yes, 0); }
    const levelsClass* CurrentLevel() const;
    void SwitchRoadTraffic();
    static void ShowMrec(bool shown);

    bool failed_ = false;
    long endFrame_ = -1;
};

}  // namespace quill
