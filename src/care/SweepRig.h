#pragma once
// The rig of a level's end sweep that belongs to the level rather than to a horse (the fights
// end wherever the animals fell): when it is first shown it stands where the horse tagged
// "Player" stands, turned the way the horse faces, so the camera under it frames the horse.
#include "platform/core/Component.h"

namespace quill {

class SweepRig : public Component {
public:
    void Start() override;
    static void Declare(TypeBuilder<SweepRig>& d);
};

}  // namespace quill
