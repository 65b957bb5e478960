#pragma once
// A QA probe for scenarios: sends a level event the way the level controllers do, so the
// analytics gate can be played before the controllers exist in every scene.
#include <string>

#include "platform/core/Component.h"

namespace quill {

class LevelEventProbe : public Component {
public:
    int levelIndex = 0;
    void Send(const std::string& prefix);
    static void Declare(TypeBuilder<LevelEventProbe>& d) {
        d.Field("levelIndex", &LevelEventProbe::levelIndex).Method("Send", &LevelEventProbe::Send);
    }
};

}  // namespace quill
