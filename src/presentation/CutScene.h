#pragma once
// Moves a vehicle or an animal of a cut scene along waypoints (the waypoint triggers change
// its destination) and starts its animation when it arrives.
#include "platform/core/Component.h"
#include "platform/media/Animator.h"

namespace quill {

class CutScene : public Component {
public:
    static inline Ref<CutScene> instance;

    ObjectRef Baggy;
    Ref<Animation> BaggyAnimator;
    ObjectRef targetPosition;
    ObjectRef target;
    bool isStop = false;
    float speed = 2;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Declare(TypeBuilder<CutScene>& d) {
        d.Static("instance", &CutScene::instance, StaticAccess::ReadOnly)
            .Field("Baggy", &CutScene::Baggy)
            .Field("BaggyAnimator", &CutScene::BaggyAnimator)
            .Field("targetPosition", &CutScene::targetPosition)
            .Field("target", &CutScene::target)
            .Field("isStop", &CutScene::isStop)
            .Field("speed", &CutScene::speed);
    }
};

}  // namespace quill
