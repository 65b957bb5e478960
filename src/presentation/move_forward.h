#pragma once
// Walks an object straight along its own forward axis; StopOnPoint switches it off.
#include "platform/core/Component.h"

namespace quill {

class move_forward : public Component {
public:
    float speed = 0;
    void Update() override;
    static void Declare(TypeBuilder<move_forward>& d) { d.Field("speed", &move_forward::speed); }
};

}  // namespace quill
