#pragma once
// Drifts an object slowly forward and to its right, in its own axes.
#include "platform/core/Component.h"

namespace quill {

class move_right : public Component {
public:
    void Update() override;
};

}  // namespace quill
