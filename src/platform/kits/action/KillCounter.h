#pragma once
// The action kit's kill counter: one count of fallen enemies for the whole run. The care levels
// compare it with their targets; the care controller sets it back to 0 when its scene loads.
#include "platform/core/Component.h"

namespace quill {

class KillCounter : public Component {
public:
    static inline int kills = 0;

    // Counts one kill unless another was already counted in this frame, so that a watcher that
    // waits for an exact count sees every value on the way. False: try again next frame.
    static bool TryCount();
    static void Reset();

    static void Declare(TypeBuilder<KillCounter>& d);

private:
    static inline long lastCountedFrame_ = -1;
};

}  // namespace quill
