#pragma once
// Stops a walking figure at the first stop point (a trigger tagged "stoppoint") it reaches,
// using the point up so that no other walker stops there.
#include "platform/core/Component.h"

namespace quill {

class StopOnPoint : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace quill
