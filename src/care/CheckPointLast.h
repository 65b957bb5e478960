#pragma once
// The last checkpoint of a care course: it starts the horse's end sweep (its child 8) and
// leaves the player without controls until the sweep completes the level.
#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"

namespace quill {

class CheckPointLast : public Component {
public:
    Ref<AudioSource> checkpointsound;  // on an object that stays shown, so it is heard

    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<CheckPointLast>& d);
};

}  // namespace quill
