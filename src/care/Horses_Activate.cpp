#include "care/Horses_Activate.h"

#include <fmt/format.h>

#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(Horses_Activate)

void Horses_Activate::Declare(TypeBuilder<Horses_Activate>& d) { d.Field("Horses", &Horses_Activate::Horses); }

void Horses_Activate::Start() {
    // Read from the store rather than from the controller, whose own start may not have run yet
    // in this frame: the value is the same.
    const int h = PlayerPrefs::GetInt(SavedProgress::HorseIndex, 0);
    if (h < 0 || h >= int(Horses.size())) {
        Debug::Log(fmt::format("Horses_Activate: Horses has no entry {}", h));
        return;
    }
    if (GameObject* horse = Horses[h].get()) horse->SetActive(true);
}

}  // namespace quill
