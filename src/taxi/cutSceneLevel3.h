#pragma once
// An opening camera flight over two waypoints with a fixed gaze: it turns to the person once,
// creeps to the first waypoint, speeds to the second and hands the level over.
#include <cstdint>

#include "platform/core/Component.h"
#include "taxi/GameManager.h"

namespace quill {

class cutSceneLevel3 : public Component {
public:
    ObjectRef person;
    ObjectRef target;
    ObjectRef target2;
    float speed = 0.1f;
    float dist = 0;
    std::int32_t index = 0;
    ObjectRef pnlFade;
    Ref<GameManager> gameManagerInstance;

    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<cutSceneLevel3>& d) {
        d.Field("person", &cutSceneLevel3::person)
            .Field("target", &cutSceneLevel3::target)
            .Field("target2", &cutSceneLevel3::target2)
            .Field("speed", &cutSceneLevel3::speed)
            .Field("dist", &cutSceneLevel3::dist)
            .Field("index", &cutSceneLevel3::index)
            .Field("pnlFade", &cutSceneLevel3::pnlFade)
            .Field("gameManagerInstance", &cutSceneLevel3::gameManagerInstance);
    }
};

}  // namespace quill
