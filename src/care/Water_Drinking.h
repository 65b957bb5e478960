#pragma once
// A water point: the horse entering it drinks, the controls lock for 2.5 s and the guidance
// moves on to the grass.
#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"

namespace quill {

class Water_Drinking : public Component {
public:
    ObjectRef GrassPoint;
    ObjectRef joystick;
    Ref<AudioSource> drinksound;

    void OnTriggerEnter(Collider& other) override;
    void delaytograss();
    static void Declare(TypeBuilder<Water_Drinking>& d);
};

}  // namespace quill
