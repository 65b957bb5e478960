#pragma once
// A checkpoint of a care course: the horse reaching it hides it and shows the next one.
#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"

namespace quill {

class CheckPointsCrossing : public Component {
public:
    ObjectRef nextpoint;
    Ref<AudioSource> checkpointsound;  // on an object that stays shown, so it is heard

    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<CheckPointsCrossing>& d);
};

}  // namespace quill
