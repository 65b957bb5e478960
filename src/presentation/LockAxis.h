#pragma once
// Pins chosen axes of an object's world position to fixed values, leaving the others free.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class LockAxis : public Component {
public:
    bool LockX = false;
    bool LockY = false;
    bool LockZ = false;
    glm::vec3 LockOffset{0};

    void Update() override;

    static void Declare(TypeBuilder<LockAxis>& d) {
        d.Field("LockX", &LockAxis::LockX)
            .Field("LockY", &LockAxis::LockY)
            .Field("LockZ", &LockAxis::LockZ)
            .Field("LockOffset", &LockAxis::LockOffset);
    }
};

}  // namespace quill
