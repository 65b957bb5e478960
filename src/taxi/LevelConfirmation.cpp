/*
 * Routes the dialog's answers to the Pickup on LevelPicks[indLevel], an index that a free-ride
 * Pickup sets when a horse enters it; an index outside the list is logged and the answer dropped.
 */
#include "taxi/LevelConfirmation.h"

#include <fmt/format.h>

#include "platform/services/Debug.h"
#include "taxi/Pickup.h"

namespace quill {
QUILL_COMPONENT(LevelConfirmation)

Pickup* LevelConfirmation::Waiting() const {
    if (indLevel < 0 || indLevel >= int(LevelPicks.size())) {
        Debug::Log(fmt::format("LevelConfirmation: LevelPicks has no entry {}", indLevel));
        return nullptr;
    }
    const ObjectRef& point = LevelPicks[std::size_t(indLevel)];
    return point ? point->GetComponent<Pickup>() : nullptr;
}

void LevelConfirmation::yesDone() {
    if (Pickup* p = Waiting()) p->YesNow();
}

void LevelConfirmation::NoGame() {
    if (Pickup* p = Waiting()) p->NoAns();
}

}  // namespace quill
