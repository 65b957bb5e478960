/*
 * Runs the race countdown as one sequence: Start hides the control canvas, picks the player from
 * the saved horse index and starts delaytonext, which swaps the number objects after timed waits.
 * At the end that sequence restores the canvas and calls PlayOnRivals to set the rivals running.
 * PlayOnRivals is static and finds its targets by tag, so it needs no live instance.
 */
#include "care/ThreeTwoOneGo.h"

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "platform/core/Engine.h"
#include "platform/media/Animator.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(ThreeTwoOneGo)

void ThreeTwoOneGo::Declare(TypeBuilder<ThreeTwoOneGo>& d) {
    d.Static("ins", &ThreeTwoOneGo::ins, StaticAccess::ReadOnly)
        .Field("Three", &ThreeTwoOneGo::Three)
        .Field("Two", &ThreeTwoOneGo::Two)
        .Field("One", &ThreeTwoOneGo::One)
        .Field("Go", &ThreeTwoOneGo::Go)
        .Field("canvasthreetogo", &ThreeTwoOneGo::canvasthreetogo)
        .Field("origcam", &ThreeTwoOneGo::origcam)
        .Field("selfcam", &ThreeTwoOneGo::selfcam)
        .Field("flycontrols", &ThreeTwoOneGo::flycontrols)
        .Field("jump", &ThreeTwoOneGo::jump)
        .Field("jumpanim", &ThreeTwoOneGo::jumpanim)
        .Field("player", &ThreeTwoOneGo::player)
        .Field("Players", &ThreeTwoOneGo::Players);
}

void ThreeTwoOneGo::PlayOnRivals(const char* state) {
    for (const char* tag : {"RacingHorseone", "RacingHorsetwo"}) {
        GameObject* rival = Engine::Get().FindWithTag(tag);
        auto* animator = rival ? rival->GetComponent<Animator>() : nullptr;
        // The tags are handled separately, so a missing rival or animator is logged and the other
        // rival still plays.
        if (animator)
            animator->Play(state);
        else
            Debug::Log(fmt::format("ThreeTwoOneGo: no rival tagged {} with an animator", tag));
    }
}

void ThreeTwoOneGo::Start() {
    // An instance already held in ins stays there; a later one still runs its own countdown.
    if (!ins) ins = this;
    GameManagerSurvivalCare::SetControlCanvas(false);
    const int n = PlayerPrefs::GetInt(SavedProgress::HorseIndex, 0);
    // An index outside Players leaves player as it was set before.
    if (n >= 0 && n < int(Players.size()))
        player = Players[n];
    else
        Debug::Log(fmt::format("ThreeTwoOneGo: Players has no entry {}", n));
    StartSequence(delaytonext());
}

Sequence ThreeTwoOneGo::delaytonext() {
    // Three is hidden after this wait without having been shown here, so it has to be visible
    // beforehand. The waits add up to 1.4 + 1.1 + 1.1 + 1.4 = 5 s.
    co_await Wait{1.4};
    SetShown(Three, false);
    SetShown(Two, true);
    co_await Wait{1.1};
    SetShown(Two, false);
    SetShown(One, true);
    co_await Wait{1.1};
    SetShown(One, false);
    SetShown(Go, true);
    co_await Wait{1.4};
    GameManagerSurvivalCare::SetControlCanvas(true);
    SetShown(flycontrols, false);
    SetShown(jump, false);
    SetShown(jumpanim, true);
    PlayOnRivals("H_Canter");
    SetShown(canvasthreetogo, false);
}

}  // namespace quill
