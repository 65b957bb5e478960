/*
 * Shows the canvas from a coroutine, so TurnOnCanvas does not wait, and a repeated call cancels
 * nothing here.
 */
#include "taxi/TurnOnMobCanvas.h"

#include "platform/services/Debug.h"

namespace quill {
QUILL_COMPONENT(TurnOnMobCanvas)

void TurnOnMobCanvas::TurnOnCanvas() { StartSequence(ShowAfterASecond()); }

Sequence TurnOnMobCanvas::ShowAfterASecond() {
    co_await Wait{1};
    if (MobileCanvas) MobileCanvas->SetActive(true);
    Debug::Log("TurnedOn");
}

}  // namespace quill
