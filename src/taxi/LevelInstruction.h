#pragma once
// A taxi level's texts, on its level objects: the first instruction and the phone-call lines.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class LevelInstruction : public Component {
public:
    static inline Ref<LevelInstruction> instance;
    std::string firstInstruction;
    std::vector<std::string> Instructions;

    void Awake() override {
        if (!instance) instance = this;
    }

    static void Declare(TypeBuilder<LevelInstruction>& d) {
        d.Static("instance", &LevelInstruction::instance, StaticAccess::ReadOnly)
            .Field("firstInstruction", &LevelInstruction::firstInstruction)
            .Field("Instructions", &LevelInstruction::Instructions);
    }
};

}  // namespace quill
