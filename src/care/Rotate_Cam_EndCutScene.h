#pragma once
// An end-of-level sweep around the object tagged "Player", found on its first frame: the camera
// circles it and, 6.5 s later, the success object shows and the care level completes.
#include "platform/core/Component.h"

namespace quill {

class Rotate_Cam_EndCutScene : public Component {
public:
    ObjectRef cam;
    ObjectRef player;
    ObjectRef LevelSuccess;

    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<Rotate_Cam_EndCutScene>& d);

private:
    void delaytoMC();
};

}  // namespace quill
