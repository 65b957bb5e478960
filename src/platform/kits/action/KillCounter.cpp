/*
 * TryCount raises the run's kill total by at most one a frame, and a restart clears it through
 * Reset.
 */
#include "platform/kits/action/KillCounter.h"

#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace quill {

QUILL_COMPONENT(KillCounter)

namespace {
const bool kResetsOnRestart = Statics::OnRestart([] { KillCounter::Reset(); });
}

bool KillCounter::TryCount() {
    (void)kResetsOnRestart;
    const long frame = Time::frameCount();
    if (frame == lastCountedFrame_) return false;
    lastCountedFrame_ = frame;
    ++kills;
    return true;
}

void KillCounter::Reset() {
    kills = 0;
    // Forgets the last counted frame, so a kill can count even in the frame of the reset.
    lastCountedFrame_ = -1;
}

void KillCounter::Declare(TypeBuilder<KillCounter>& d) { d.Static("kills", &KillCounter::kills); }

}  // namespace quill
