/*
 * Polls the global kill counter each frame and, on a match, schedules the step that shows the end
 * object, enables the cage's animator and hides the control canvas.
 */
#include "care/Death_Count.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "platform/kits/action/KillCounter.h"
#include "platform/media/Animator.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Death_Count)

void Death_Count::Declare(TypeBuilder<Death_Count>& d) {
    d.Field("deathcounting", &Death_Count::deathcounting)
        .Field("Endscene", &Death_Count::Endscene)
        .Field("cage", &Death_Count::cage)
        .Method("winparticleactive", &Death_Count::winparticleactive);
}

void Death_Count::Update() {
    if (KillCounter::kills != deathcounting) return;
    Debug::Log(fmt::format("deathcall{}", deathcounting));
    // The delayed call is made by name, so this string has to stay equal to the one registered in
    // Declare.
    Invoke("winparticleactive", 1.3);
}

void Death_Count::winparticleactive() {
    // The end object holds the level's success sweep: a level that has failed or already completed
    // shows none.
    if (GameManagerSurvivalCare::TooLateForSuccess()) return;
    if (GameObject* end = Endscene.get()) end->SetActive(true);
    // Endscene and cage are checked separately, so a scene that sets just one of them still gets
    // that one.
    if (GameObject* c = cage.get())
        if (auto* animator = c->GetComponent<Animator>()) animator->SetEnabled(true);
    GameManagerSurvivalCare::SetControlCanvas(false);
}

}  // namespace quill
