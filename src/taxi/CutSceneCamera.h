#pragma once
// An opening camera flight over three waypoints: it looks at each waypoint as it becomes the
// goal, jumps onto the third at the end and hands the level over to its controller.
#include <cstdint>

#include "platform/core/Component.h"
#include "taxi/GameManager.h"

namespace quill {

class CutSceneCamera : public Component {
public:
    ObjectRef target;
    ObjectRef target2;
    ObjectRef target3;
    ObjectRef pnlFade;
    bool doneCutscene = false;
    Ref<GameManager> gameManagerInstance;
    float dist = 0;
    std::int32_t index = 0;
    float speed = 10;

    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<CutSceneCamera>& d) {
        d.Field("target", &CutSceneCamera::target)
            .Field("target2", &CutSceneCamera::target2)
            .Field("target3", &CutSceneCamera::target3)
            .Field("pnlFade", &CutSceneCamera::pnlFade)
            .Field("doneCutscene", &CutSceneCamera::doneCutscene)
            .Field("gameManagerInstance", &CutSceneCamera::gameManagerInstance)
            .Field("dist", &CutSceneCamera::dist)
            .Field("index", &CutSceneCamera::index)
            .Field("speed", &CutSceneCamera::speed);
    }
};

}  // namespace quill
