/*
 * Start schedules FinishCutScene by name, so the string must match the one registered in Declare.
 */
#include "presentation/StartCutSceneThird.h"

namespace quill {
QUILL_COMPONENT(StartCutSceneThird)

void StartCutSceneThird::Start() { Invoke("FinishCutScene", time); }

void StartCutSceneThird::FinishCutScene() {
    if (FirstInstructions) FirstInstructions->SetActive(true);
    gameObject().SetActive(false);
}

}  // namespace quill
