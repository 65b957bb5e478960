#pragma once
// Analytics bootstrap: checks the analytics SDK's dependencies when created and records
// the outcome in one static flag that the level controllers read before each level event.
#include <atomic>
#include <string_view>

#include "platform/core/Component.h"

namespace quill {

class InitWithDefault : public Component {
public:
    // Written by the SDK's worker thread, read on the main loop: one atomic flag.
    static inline std::atomic<bool> IsfirebaseEnaable{false};

    void Awake() override;
    static void Declare(TypeBuilder<InitWithDefault>& d) {
        d.Static("IsfirebaseEnaable", &InitWithDefault::IsfirebaseEnaable);
    }
};

// Sends a level event ("Start_Level" and the level index, ...) when analytics is available;
// dropped, not queued, while it is not.
void SendLevelEvent(std::string_view prefix, int levelIndex);

}  // namespace quill
