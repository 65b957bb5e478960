#pragma once
// A grass point: the horse entering it grazes, the controls lock for good and the horse's
// end-of-level sweep (its child 8) starts.
#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"

namespace quill {

class Grass_Eaten : public Component {
public:
    Ref<AudioSource> grasssound;

    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<Grass_Eaten>& d);
};

}  // namespace quill
