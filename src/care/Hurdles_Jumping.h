#pragma once
// A hurdle cue: a collider tagged "JumpHurdle" entering its trigger makes both rivals jump.
#include "platform/core/Component.h"

namespace quill {

class Hurdles_Jumping : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Declare(TypeBuilder<Hurdles_Jumping>& d);
};

}  // namespace quill
