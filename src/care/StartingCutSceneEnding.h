#pragma once
// The timed opening of a care level: shows the chosen horse at once, then after `time` seconds
// the first instructions, and switches its own object off.
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class StartingCutSceneEnding : public Component {
public:
    ObjectRef FirstInstructions;
    float time = 0;
    std::vector<ObjectRef> Horses;

    void Start() override;
    static void Declare(TypeBuilder<StartingCutSceneEnding>& d);

private:
    void ShowFirstInstructions();
};

}  // namespace quill
