#pragma once
// Fills in the instruction text of the care level being played.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class LevelStatements : public Component {
public:
    static inline Ref<LevelStatements> instance;

    int levelinsindex = 0;
    std::vector<std::string> firstInstruction;
    Ref<Text> txtFirstInstructions;

    void Awake() override;
    static void Declare(TypeBuilder<LevelStatements>& d);
};

}  // namespace quill
