#pragma once
// An end-of-level sweep around the object in its player field: the camera circles it and, 6.5 s
// after the sweep's first frame, the success object shows and the care level completes.
#include "platform/core/Component.h"

namespace quill {

class RotateCam_Around : public Component {
public:
    ObjectRef cam;
    ObjectRef player;
    ObjectRef LevelSuccess;

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<RotateCam_Around>& d);

private:
    void delaytoMC();
};

}  // namespace quill
