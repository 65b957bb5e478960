#pragma once
// A closing camera orbit: 20 degrees a second around the target for 4 seconds, facing it.
#include "platform/core/Component.h"

namespace quill {

class EndCutScene : public Component {
public:
    ObjectRef target;
    float timer = 0;
    bool rotateCamera = false;

    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<EndCutScene>& d) {
        d.Field("target", &EndCutScene::target)
            .Field("timer", &EndCutScene::timer)
            .Field("rotateCamera", &EndCutScene::rotateCamera);
    }
};

}  // namespace quill
