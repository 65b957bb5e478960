/*
 * Takes the frame's delta off timerleft, refreshes the text, and on the first running frame that
 * begins with nothing left switches itself off and fails the level. Start arms it whatever timeron
 * was set to.
 */
#include "care/Timer.h"

#include <cmath>

#include <fmt/format.h>

#include "care/GameManagerSurvivalCare.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Timer)

void Timer::Declare(TypeBuilder<Timer>& d) {
    d.Field("timerleft", &Timer::timerleft).Field("timertxt", &Timer::timertxt).Field("timeron", &Timer::timeron);
    d.Method("updatetimer", &Timer::updatetimer);
}

void Timer::Start() { timeron = true; }

void Timer::Update() {
    if (!timeron) return;
    if (timerleft > 0) {
        // Comparing ceilings shows whether a whole second was crossed: 9.01 to 8.99 goes from 10
        // to 9 and ticks.
        const float before = timerleft;
        timerleft -= Time::deltaTime();
        // The last ten seconds tick as each whole second runs out.
        if (timerleft > 0 && timerleft < 10 && std::ceil(timerleft) < std::ceil(before))
            AudioSource::PlayOn(&gameObject(), "countdown");
        updatetimer(timerleft);
        return;
    }
    // Cleared before the level fails, so later frames return early and the failure is reported
    // once.
    timeron = false;
    timerleft = 0;
    if (GameManagerSurvivalCare* care = GameManagerSurvivalCare::ins.get())
        care->LevelFailBecause("The time ran out.");
    else
        Debug::Log("Timer: no live care controller to fail the level");
}

void Timer::updatetimer(float currenttime) {
    // The added second keeps zero off the display while time remains: 65.3 left gives 66.3, shown
    // as "01 : 06", and a last step to -0.01 gives 0.99, shown as "00 : 00".
    const float shown = currenttime + 1;
    const int minutes = int(std::floor(shown / 60));
    const int seconds = int(std::floor(std::fmod(shown, 60.0f)));
    if (Text* t = timertxt.get()) t->text = fmt::format("{:02} : {:02}", minutes, seconds);
}

}  // namespace quill
