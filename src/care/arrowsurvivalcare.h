#pragma once
// The care scene's 3D guidance arrow: it faces the horse first (when one carries seats), then
// the level's start target once FisrtSetTarget runs, then its end target after ChangeTarget.
#include "platform/core/Component.h"
#include "taxi/PassengerDetails.h"

namespace quill {

class arrowsurvivalcare : public Component {
public:
    static inline Ref<arrowsurvivalcare> instance;

    ObjectRef startTarget;
    ObjectRef endTarget;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ChangeTarget();
    void SetFirstTarget();

    static void Declare(TypeBuilder<arrowsurvivalcare>& d);

private:
    ObjectRef target;
    int levelIndexsurvivalcare = 0;
    Ref<PassengerDetails> horse;  // the carrier with seats found in the scene
    bool isTargetSet = false;
};

}  // namespace quill
