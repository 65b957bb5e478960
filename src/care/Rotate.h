#pragma once
// Spins its object about its own vertical axis at 100 degrees a second.
#include "platform/core/Component.h"

namespace quill {

class Rotate : public Component {
public:
    void Start() override;
    void Update() override;
    static void Declare(TypeBuilder<Rotate>& d);

private:
    glm::vec3 angle{0};
};

}  // namespace quill
