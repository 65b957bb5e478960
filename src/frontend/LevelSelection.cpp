/*
 * Draws the taxi and care level panels from saved unlock indices and moves the player between
 * them, the mode panel and the shop. Awake records how the scene styled the buttons, then Start
 * opens a panel if a saved flag asks for it and calls ApplyLocks, which runs DrawPanel once per
 * panel. A skip travels through PlayerPrefs: the ad's reward raises the saved index, the
 * congratulation button sets a flag and reloads the scene, and the new Start reads both. The two
 * modes follow the same steps with separate keys, lists and panels.
 */
#include "frontend/LevelSelection.h"

#include "ads/MaxSDKManager.h"
#include "frontend/MenuPanels.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(LevelSelection)

namespace {
// Registered during static initialisation. Awake takes Instance only when it is empty, so a
// restart has to clear it for the next panel to register itself.
const bool kStaticsRegistered = Statics::OnRestart([] { LevelSelection::Instance.Reset(); });
// Skip offers exist for the taxi levels 0 to 11 and the care levels 0 to 4.
constexpr int kTaxiOffers = 12;
constexpr int kCareOffers = 5;
}  // namespace

using menu::SetCanvas;
using menu::SetShown;

void LevelSelection::Awake() {
    (void)kStaticsRegistered;
    // The first panel to wake keeps the role; a later one leaves it alone.
    if (!Instance) Instance = this;
    auto remember = [](const std::vector<Ref<Button>>& buttons, std::vector<Look>& looks) {
        looks.clear();
        for (const auto& button : buttons) {
            Look look;
            if (button) {
                look.interactable = button->interactable;
                if (auto* image = button->GetComponent<Image>()) look.sprite = image->sprite;
            }
            // An empty slot still gets a default entry, so that looks and buttons keep the same
            // indices.
            looks.push_back(look);
        }
    };
    // This has to happen before Start calls ApplyLocks, which overwrites the sprites and
    // interactable flags being recorded.
    remember(btnLevels, taxiLooks_);
    remember(btnLevelsSurvival, careLooks_);
}

void LevelSelection::Start() {
    // congratsOk sets this flag before reloading the menu. It is cleared once used, so the next
    // ordinary load opens the main menu as usual.
    if (PlayerPrefs::GetInt(SavedProgress::skipthelevel) == 1) {
        SetShown(mainmenupanel, false);
        SetShown(pnlLevelSelection, true);
        PlayerPrefs::SetInt(SavedProgress::skipthelevel, 0);
        SetCanvas(TimeRew, false);
    }
    if (PlayerPrefs::GetInt(SavedProgress::skipthelevelsurv) == 1) {
        SetShown(mainmenupanel, false);
        SetShown(pnllevelSelectionSurvival, true);
        PlayerPrefs::SetInt(SavedProgress::skipthelevelsurv, 0);
        SetCanvas(TimeRew, false);
    }
    Time::SetTimeScale(1);
    // Reads the saved indices again, which is how a level opened by a skip before the reload
    // appears unlocked.
    ApplyLocks();
}

void LevelSelection::ApplyLocks() {
    UnlockedLevel = PlayerPrefs::GetInt(SavedProgress::UnlockedLevel);
    UnlockedLevelCareSurviv = PlayerPrefs::GetInt(SavedProgress::UnlockedLevelCareSurvival);
    DrawPanel(btnLevels, taxiLooks_, skiplevels, kTaxiOffers, UnlockedLevel);
    DrawPanel(btnLevelsSurvival, careLooks_, skiplevelssurvicare, kCareOffers, UnlockedLevelCareSurviv);
}

void LevelSelection::DrawPanel(const std::vector<Ref<Button>>& buttons, std::vector<Look>& looks,
                               const std::vector<ObjectRef>& offers, int usedOffers, int unlocked) {
    // Lists may be shorter than the level count, and once every level is open the unlocked
    // index has no button or offer of its own: each entry is drawn only where it exists.
    for (int i = 0; i < int(offers.size()); ++i)
        if (offers[std::size_t(i)]) offers[std::size_t(i)]->SetActive(i == unlocked && i < usedOffers);
    // Buttons added to the list since Awake get a default look, so the indexing below stays in
    // range.
    looks.resize(buttons.size());
    for (int j = 0; j < int(buttons.size()); ++j) {
        Button* button = buttons[std::size_t(j)].get();
        if (!button) continue;
        Image* image = button->GetComponent<Image>();
        const Look& look = looks[std::size_t(j)];
        // With unlocked at 3, buttons 0 to 2 are open with a star, 3 is open with the marker, and
        // 4 onwards are locked.
        if (j > unlocked) {
            if (image) image->sprite = sprLocked;
            button->interactable = false;
        } else {
            if (image) image->sprite = look.sprite;
            // Restores the scene's own setting instead of forcing true, so a button the scene
            // disabled stays disabled when its level is reached.
            button->interactable = look.interactable;
        }
        GameObject& holder = button->gameObject();
        // The marker is found by position, as the third child, while the star and padlock are
        // found by name; reordering a button's children in the scene would switch the wrong
        // object.
        if (GameObject* marker = holder.GetChild(2)) marker->SetActive(j == unlocked);
        // A level played through shows its star, a locked one its padlock; the current level
        // shows neither, so its marker and skip offer stand alone.
        if (GameObject* star = holder.FindChild("Badge")) star->SetActive(j < unlocked);
        if (GameObject* padlock = holder.FindChild("Lock")) padlock->SetActive(j > unlocked);
        // The labels of locked levels fade to 0.55 alpha and return to full once the level is
        // open.
        for (const char* label : {"Number", "Caption"})
            if (GameObject* shown = holder.FindChild(label))
                if (auto* text = shown->GetComponent<Text>()) text->color.a = j > unlocked ? 0.55f : 1.0f;
    }
}

void LevelSelection::Update() {
    // Shown again on each update, so hiding either panel elsewhere lasts only until the next one.
    SetShown(horsepanel, true);
    SetShown(levelpanel, true);
}

void LevelSelection::BTN_SelectLevel(int levelIndex) {
    // The index is saved as given, without comparing it to the unlocked level; locking rests on
    // DrawPanel making the button not interactable.
    PlayerPrefs::SetInt(SavedProgress::LevelIndex, levelIndex);
    SetShown(pnlLevelSelection, false);
    SetShown(pnlShop, true);
}

void LevelSelection::BTN_SelectLevelSurvival(int levelIndexSurvival) {
    PlayerPrefs::SetInt(SavedProgress::LevelIndexsurvival, levelIndexSurvival);
    SetShown(pnllevelSelectionSurvival, false);
    SetShown(pnlShop, true);
}

void LevelSelection::BTN_Back() {
    SetShown(pnlLevelSelection, false);
    SetShown(pnlModeSelection, true);
}

void LevelSelection::BTN_Back_Survival() {
    SetShown(pnllevelSelectionSurvival, false);
    SetShown(pnlModeSelection, true);
}

// Shared by both modes: the member pointer names the method to run on this panel when the ad
// manager calls the reward back.
void LevelSelection::AskSkipVideo(void (LevelSelection::*reward)()) {
    auto* ads = MaxSDKManager::instance.get();
    if (!ads) {
        Debug::Log("LevelSelection: no ad manager to skip the level");
        return;
    }
    // The ad manager outlives the menu scene: the reward holds a handle and does nothing once
    // the panel is gone.
    ads->ShowRewardedAd([self = Ref<LevelSelection>(this), reward] {
        if (auto* panel = self.get()) (panel->*reward)();
    });
}

void LevelSelection::skip_lvl_video() { AskSkipVideo(&LevelSelection::skiplevel); }
void LevelSelection::skip_lvl_video_survival() { AskSkipVideo(&LevelSelection::skiplevelsurv); }

void LevelSelection::skiplevel() {
    SetShown(congrats, true);
    // Counts from the saved value, not the cached field: a saved 3 becomes 4. The buttons are not
    // redrawn here; that waits for the reload in congratsOk.
    UnlockedLevel = PlayerPrefs::GetInt(SavedProgress::UnlockedLevel) + 1;
    PlayerPrefs::SetInt(SavedProgress::UnlockedLevel, UnlockedLevel);
}

void LevelSelection::skiplevelsurv() {
    SetShown(congratssurv, true);
    UnlockedLevelCareSurviv = PlayerPrefs::GetInt(SavedProgress::UnlockedLevelCareSurvival) + 1;
    PlayerPrefs::SetInt(SavedProgress::UnlockedLevelCareSurvival, UnlockedLevelCareSurviv);
}

void LevelSelection::congratsOk() {
    // Saved before the load because the new scene's Start reads it to reopen the level panel.
    PlayerPrefs::SetInt(SavedProgress::skipthelevel, 1);
    SceneManager::LoadScene("MainMenu");
}

void LevelSelection::congratsOksurv() {
    // The care panel has a flag of its own, so the reload returns the player to the panel the skip
    // came from.
    PlayerPrefs::SetInt(SavedProgress::skipthelevelsurv, 1);
    SceneManager::LoadScene("MainMenu");
}

}  // namespace quill
