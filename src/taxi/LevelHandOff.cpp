/*
 * Ends an opening flight with one of two controller calls, chosen by the current level's
 * havePhoneCall flag.
 */
#include "taxi/LevelHandOff.h"

#include <fmt/format.h>

#include "platform/services/Debug.h"
#include "taxi/GameManager.h"

namespace quill {

void HandOffToLevel(GameManager* controller) {
    if (!controller) return;
    const auto* level = controller->CurrentLevel();
    if (!level) {
        Debug::Log(
            fmt::format("GameManager: no level {} for the opening flight to hand over to", controller->levelIndex));
        return;
    }
    if (level->havePhoneCall) {
        // The panel goes on before PhoneCall runs, and an unset panel does not stop the call.
        if (controller->pnlPhoneCall) controller->pnlPhoneCall->SetActive(true);
        controller->PhoneCall();
    } else {
        controller->StartCutSceneEnd();
    }
}

}  // namespace quill
