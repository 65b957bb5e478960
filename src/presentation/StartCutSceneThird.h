#pragma once
// A timed opening: after `time` seconds it shows the first instructions and switches itself off.
#include "platform/core/Component.h"

namespace quill {

class StartCutSceneThird : public Component {
public:
    ObjectRef FirstInstructions;
    float time = 0;

    void Start() override;
    void FinishCutScene();

    static void Declare(TypeBuilder<StartCutSceneThird>& d) {
        d.Field("FirstInstructions", &StartCutSceneThird::FirstInstructions)
            .Field("time", &StartCutSceneThird::time)
            .Method("FinishCutScene", &StartCutSceneThird::FinishCutScene);
    }
};

}  // namespace quill
