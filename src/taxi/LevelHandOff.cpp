#include "taxi/LevelHandOff.h"

#include <fmt/format.h>

#include "platform/services/Debug.h"
#include "taxi/GameManager.h"

namespace quill {

void HandOffToLevel(GameManager* controller) {
    if (!controller) return;
    const auto* level = controller->CurrentLevel();
    if (!level) {
        Debug::Log(fmt::format("cut scene: level {} does not exist", controller->levelIndex));
        return;
    }
    if (level->havePhoneCall) {
        if (controller->pnlPhoneCall) controller->pnlPhoneCall->SetActive(true);
        controller->PhoneCall();
    } else {
        controller->StartCutSceneEnd();
    }
}

}  // namespace quill
