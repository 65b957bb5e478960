#pragma once
// The mode chooser: saves the chosen mode and opens the taxi level panel, the care level panel,
// or, for the free ride, the loading panel at once.
#include <string>

#include "platform/core/Component.h"

namespace quill {

class ModeSelection : public Component {
public:
    ObjectRef pnlMainMenu;
    ObjectRef pnlModeSelection;
    ObjectRef pnlLevelSelection;
    ObjectRef pnlLvlSelectionSurvial;
    ObjectRef pnlLoading;
    ObjectRef pnlTimeReward;
    ObjectRef btnTimrreward;

    void BTN_Select(std::string ModeName);
    void BTN_Back();

    static void Declare(TypeBuilder<ModeSelection>& d) {
        d.Field("pnlMainMenu", &ModeSelection::pnlMainMenu)
            .Field("pnlModeSelection", &ModeSelection::pnlModeSelection)
            .Field("pnlLevelSelection", &ModeSelection::pnlLevelSelection)
            .Field("pnlLvlSelectionSurvial", &ModeSelection::pnlLvlSelectionSurvial)
            .Field("pnlLoading", &ModeSelection::pnlLoading)
            .Field("pnlTimeReward", &ModeSelection::pnlTimeReward)
            .Field("btnTimrreward", &ModeSelection::btnTimrreward)
            .Method("BTN_Select", &ModeSelection::BTN_Select)
            .Method("BTN_Back", &ModeSelection::BTN_Back);
    }
};

}  // namespace quill
