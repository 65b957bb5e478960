#pragma once
// Hands the view from one camera to another and flies the new one over three waypoints,
// looking at the buggy and then at the player, before offering the Mount button.
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class CameraMove : public Component {
public:
    ObjectRef buggyCamera;
    ObjectRef newCamera;
    ObjectRef passenger;
    ObjectRef target;
    ObjectRef target_1;
    ObjectRef target_2;
    ObjectRef buggy;
    ObjectRef player;
    Ref<Button> btnMount;
    int cameraLookAtTarget = 0;
    int index = 0;
    float dist = 0;
    float speed = 20;
    bool blStart = false;

    void StartCamera();
    void Update() override;

    static void Declare(TypeBuilder<CameraMove>& d) {
        d.Field("buggyCamera", &CameraMove::buggyCamera)
            .Field("newCamera", &CameraMove::newCamera)
            .Field("passenger", &CameraMove::passenger)
            .Field("target", &CameraMove::target)
            .Field("target_1", &CameraMove::target_1)
            .Field("target_2", &CameraMove::target_2)
            .Field("buggy", &CameraMove::buggy)
            .Field("player", &CameraMove::player)
            .Field("btnMount", &CameraMove::btnMount)
            .Field("cameraLookAtTarget", &CameraMove::cameraLookAtTarget)
            .Field("index", &CameraMove::index)
            .Field("dist", &CameraMove::dist)
            .Field("speed", &CameraMove::speed)
            .Field("blStart", &CameraMove::blStart)
            .Method("StartCamera", &CameraMove::StartCamera);
    }
};

}  // namespace quill
