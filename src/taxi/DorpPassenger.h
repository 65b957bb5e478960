#pragma once
// A drop-off point: the horse riding in hands the passenger over, the screen fades, and the
// level ends 2 seconds later (5 when the level closes with a cut scene).
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "taxi/GameManager.h"

namespace quill {

class DorpPassenger : public Component {
public:
    ObjectRef passenger;
    int passengerID = 0;
    ObjectRef pnlFade;

private:
    Ref<GameManager> GameManagerInstance;

public:
    int nm = 0;
    bool isFreeMode = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void CallLevelComplete();

    static void Declare(TypeBuilder<DorpPassenger>& d) {
        d.Field("passenger", &DorpPassenger::passenger)
            .Field("passengerID", &DorpPassenger::passengerID)
            .Field("pnlFade", &DorpPassenger::pnlFade)
            .Field("GameManagerInstance", &DorpPassenger::GameManagerInstance)
            .Field("nm", &DorpPassenger::nm)
            .Field("isFreeMode", &DorpPassenger::isFreeMode)
            .Method("CallLevelComplete", &DorpPassenger::CallLevelComplete);
    }
};

}  // namespace quill
