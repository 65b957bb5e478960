/*
 * Saves the chosen mode, closes the chooser and opens the panel that follows it. The two modes
 * with levels also store a selection number, which the shop's back button reads.
 */
#include "frontend/ModeSelection.h"

#include "frontend/MenuPanels.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(ModeSelection)

using menu::SetCanvas;
using menu::SetShown;

void ModeSelection::BTN_Select(std::string ModeName) {
    PlayerPrefs::SetString(SavedProgress::Mode, ModeName);
    SetShown(pnlModeSelection, false);
    if (ModeName == "one") {
        SetShown(pnlLevelSelection, true);
        PlayerPrefs::SetInt(SavedProgress::SelectionMode, 1);
    } else if (ModeName == "three") {
        SetShown(pnlLvlSelectionSurvial, true);
        PlayerPrefs::SetInt(SavedProgress::SelectionMode, 2);
    } else {
        // Every other name lands here, and SelectionMode keeps whatever was stored before.
        SetShown(pnlLoading, true);
    }
}

void ModeSelection::BTN_Back() {
    SetShown(pnlModeSelection, false);
    SetShown(pnlMainMenu, true);
    SetCanvas(pnlTimeReward, true);
    SetShown(btnTimrreward, true);
}

}  // namespace quill
