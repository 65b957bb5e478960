#pragma once
// Both level panels: levels not yet reached are locked, the current level carries its marker
// and its skip offer (a rewarded video raises the unlocked level by one), and a level button
// saves the level and hands over to the horse shop.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class LevelSelection : public Component {
public:
    static inline Ref<LevelSelection> Instance;

    ObjectRef pnlLevelSelection;
    ObjectRef pnllevelSelectionSurvival;
    ObjectRef pnlModeSelection;
    ObjectRef pnlShop;
    ObjectRef horsepanel;
    ObjectRef levelpanel;
    std::vector<Ref<Button>> btnLevels;
    std::vector<Ref<Button>> btnLevelsSurvival;
    std::string sprLocked;
    std::vector<ObjectRef> skiplevels;
    std::vector<ObjectRef> skiplevelssurvicare;
    ObjectRef congrats;
    ObjectRef congratssurv;
    ObjectRef mainmenupanel;
    ObjectRef TimeRew;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BTN_SelectLevel(int levelIndex);
    void BTN_SelectLevelSurvival(int levelIndexSurvival);
    void BTN_Back();
    void BTN_Back_Survival();
    void skip_lvl_video();
    void skiplevel();
    void congratsOk();
    void skip_lvl_video_survival();
    void skiplevelsurv();
    void congratsOksurv();

    // Draws both panels for the saved unlock indices: locks, markers and skip offers. Run at
    // start, and again after a reset of progress.
    void ApplyLocks();

    static void Declare(TypeBuilder<LevelSelection>& d) {
        d.Static("Instance", &LevelSelection::Instance, StaticAccess::ReadOnly);
        d.Field("pnlLevelSelection", &LevelSelection::pnlLevelSelection)
            .Field("pnllevelSelectionSurvival", &LevelSelection::pnllevelSelectionSurvival)
            .Field("pnlModeSelection", &LevelSelection::pnlModeSelection)
            .Field("pnlShop", &LevelSelection::pnlShop)
            .Field("horsepanel", &LevelSelection::horsepanel)
            .Field("levelpanel", &LevelSelection::levelpanel)
            .Field("btnLevels", &LevelSelection::btnLevels)
            .Field("btnLevelsSurvival", &LevelSelection::btnLevelsSurvival)
            .Field("sprLocked", &LevelSelection::sprLocked)
            .Field("skiplevels", &LevelSelection::skiplevels)
            .Field("skiplevelssurvicare", &LevelSelection::skiplevelssurvicare)
            .Field("congrats", &LevelSelection::congrats)
            .Field("congratssurv", &LevelSelection::congratssurv)
            .Field("mainmenupanel", &LevelSelection::mainmenupanel)
            .Field("TimeRew", &LevelSelection::TimeRew)
            .Field("UnlockedLevel", &LevelSelection::UnlockedLevel)
            .Field("UnlockedLevelCareSurviv", &LevelSelection::UnlockedLevelCareSurviv);
        d.Method("BTN_SelectLevel", &LevelSelection::BTN_SelectLevel)
            .Method("BTN_SelectLevelSurvival", &LevelSelection::BTN_SelectLevelSurvival)
            .Method("BTN_Back", &LevelSelection::BTN_Back)
            .Method("BTN_Back_Survival", &LevelSelection::BTN_Back_Survival)
            .Method("skip_lvl_video", &LevelSelection::skip_lvl_video)
            .Method("skiplevel", &LevelSelection::skiplevel)
            .Method("congratsOk", &LevelSelection::congratsOk)
            .Method("skip_lvl_video_survival", &LevelSelection::skip_lvl_video_survival)
            .Method("skiplevelsurv", &LevelSelection::skiplevelsurv)
            .Method("congratsOksurv", &LevelSelection::congratsOksurv);
    }

private:
    // One panel's buttons and skip offers for its unlocked index; `offers` of them are used.
    struct Look {
        std::string sprite;
        bool interactable = true;
    };
    void DrawPanel(const std::vector<Ref<Button>>& buttons, std::vector<Look>& looks,
                   const std::vector<ObjectRef>& offers, int usedOffers, int unlocked);
    void AskSkipVideo(void (LevelSelection::*reward)());

    int UnlockedLevel = 0;
    int UnlockedLevelCareSurviv = 0;
    // The looks the scene gave the buttons, so that a reset can draw them open again.
    std::vector<Look> taxiLooks_;
    std::vector<Look> careLooks_;
};

}  // namespace quill
