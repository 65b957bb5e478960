#pragma once
// An opening camera flight over four waypoints that keeps a person in view, drifting sideways
// for 3 seconds at the first waypoint, then hands the level over.
#include <cstdint>

#include "platform/core/Component.h"
#include "taxi/GameManager.h"

namespace quill {

class cutSceneRotate : public Component {
public:
    ObjectRef target;
    ObjectRef target2;
    ObjectRef target3;
    ObjectRef target4;
    ObjectRef targetPerson;
    ObjectRef targetPerson2;
    float speed = 3;
    std::int32_t index = 0;
    float dist = 0;
    bool rotate = false;
    float timer = 0;
    Ref<GameManager> gameManagerInstance;

    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<cutSceneRotate>& d) {
        d.Field("target", &cutSceneRotate::target)
            .Field("target2", &cutSceneRotate::target2)
            .Field("target3", &cutSceneRotate::target3)
            .Field("target4", &cutSceneRotate::target4)
            .Field("targetPerson", &cutSceneRotate::targetPerson)
            .Field("targetPerson2", &cutSceneRotate::targetPerson2)
            .Field("speed", &cutSceneRotate::speed)
            .Field("index", &cutSceneRotate::index)
            .Field("dist", &cutSceneRotate::dist)
            .Field("rotate", &cutSceneRotate::rotate)
            .Field("timer", &cutSceneRotate::timer)
            .Field("gameManagerInstance", &cutSceneRotate::gameManagerInstance);
    }
};

}  // namespace quill
