#pragma once
// A falling umbrella's trigger: the object tagged "Umbrelladown" entering it starts the
// umbrella's animation with a smash, and a second smash 2.5 s later. The background music is
// muted from the first frame.
#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"

namespace quill {

class UmbrellaFall : public Component {
public:
    Ref<AudioSource> Smashsound;
    ObjectRef bgsound;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<UmbrellaFall>& d);

private:
    Sequence delaytoSound();
};

}  // namespace quill
