#pragma once
// Spins an object about its own vertical axis at a fixed rate.
#include "platform/core/Component.h"

namespace quill {

class WheelMove : public Component {
public:
    void Update() override;
};

}  // namespace quill
