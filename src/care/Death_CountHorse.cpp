/*
 * Takes the player from Players by the saved horse index at Start, then polls the shared kill
 * count each frame; on reaching deathcounting it hides the control canvas and turns the riding
 * controls off 1.3 s later.
 */
#include "care/Death_CountHorse.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "care/Horse_Attack.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(Death_CountHorse)

void Death_CountHorse::Declare(TypeBuilder<Death_CountHorse>& d) {
    d.Field("deathcounting", &Death_CountHorse::deathcounting)
        .Field("player", &Death_CountHorse::player)
        .Field("Players", &Death_CountHorse::Players)
        .Method("winparticleactive", &Death_CountHorse::winparticleactive);
}

void Death_CountHorse::Start() {
    const int h = PlayerPrefs::GetInt(SavedProgress::HorseIndex, 0);
    // Without a saved index h is 0; if Players has no such entry, player keeps the value set in
    // the scene.
    if (h >= 0 && h < int(Players.size()))
        player = Players[h];
    else
        Debug::Log(fmt::format("Death_CountHorse: Players has no entry {}", h));
}

void Death_CountHorse::Update() {
    if (KillCounter::kills != deathcounting) return;
    Debug::Log(fmt::format("deathcall{}", deathcounting));
    Invoke("winparticleactive", 1.3);
}

void Death_CountHorse::winparticleactive() {
    GameManagerSurvivalCare::SetControlCanvas(false);
    Horse_Attack::ControlsOff();
}

}  // namespace quill
