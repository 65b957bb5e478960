#pragma once
// The first-run ride: the player mounts, takes off, speeds up and flies, each by a button shown
// when the step before is done, while the horse is carried from waypoint to waypoint and the
// cameras change. The final fly button saves the first-run flag; reaching the last waypoint
// shows the loading panel, which goes on to the scene of the saved mode.
#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class onBord : public Component {
public:
    ObjectRef horse;
    ObjectRef horseBody;
    ObjectRef cameraSimple;
    ObjectRef cameraSimple_2;
    ObjectRef cameraHorseControls;
    ObjectRef lootAtTarget_1;
    ObjectRef lootAtTarget_2;
    ObjectRef lootAtTarget_3;
    ObjectRef lootAtTarget_4;
    ObjectRef pnlLoading;
    Ref<Button> btnMount;
    Ref<Button> btnFly;
    Ref<Button> btnFly_2;
    Ref<Button> btnUp;
    Ref<Button> btnSpeed;

    void Start() override;
    void Update() override;

    void BTN_Mount();
    void BTN_Fly();
    void BTN_Up();
    void BTN_Speed();
    void BTN_Fly_2();

    static void Declare(TypeBuilder<onBord>& d) {
        d.Field("horse", &onBord::horse)
            .Field("horseBody", &onBord::horseBody)
            .Field("cameraSimple", &onBord::cameraSimple)
            .Field("cameraSimple_2", &onBord::cameraSimple_2)
            .Field("cameraHorseControls", &onBord::cameraHorseControls)
            .Field("lootAtTarget_1", &onBord::lootAtTarget_1)
            .Field("lootAtTarget_2", &onBord::lootAtTarget_2)
            .Field("lootAtTarget_3", &onBord::lootAtTarget_3)
            .Field("lootAtTarget_4", &onBord::lootAtTarget_4)
            .Field("pnlLoading", &onBord::pnlLoading)
            .Field("btnMount", &onBord::btnMount)
            .Field("btnFly", &onBord::btnFly)
            .Field("btnFly_2", &onBord::btnFly_2)
            .Field("btnUp", &onBord::btnUp)
            .Field("btnSpeed", &onBord::btnSpeed)
            .Field("index", &onBord::index)
            .Field("speed", &onBord::speed)
            .Field("dist", &onBord::dist)
            .Field("stop", &onBord::stop)
            .Field("fly", &onBord::fly);
        d.Method("BTN_Mount", &onBord::BTN_Mount)
            .Method("BTN_Fly", &onBord::BTN_Fly)
            .Method("BTN_Up", &onBord::BTN_Up)
            .Method("BTN_Speed", &onBord::BTN_Speed)
            .Method("BTN_Fly_2", &onBord::BTN_Fly_2);
    }

private:
    // Turns the horse to face the waypoint and carries it toward it, never past it.
    void MoveToward(const ObjectRef& waypoint);
    void FollowHorse();
    void FollowCameraOn();

    int index = 0;
    float speed = 10;
    float dist = 0;
    bool stop = false;
    bool fly = false;
};

}  // namespace quill
