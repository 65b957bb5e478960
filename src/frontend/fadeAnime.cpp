/*
 * Deactivates its own object when a fade ends; a missing GameManager or controls object skips only
 * the step before.
 */
#include "frontend/fadeAnime.h"

#include "taxi/GameManager.h"

namespace quill {
QUILL_COMPONENT(fadeAnime)

void fadeAnime::endAnime() {
    if (GameManager* gm = GameManager::instance.get(); gm && gm->controlCanves) gm->controlCanves->SetActive(true);
    gameObject().SetActive(false);
}

void fadeAnime::endAnime2() { gameObject().SetActive(false); }

}  // namespace quill
