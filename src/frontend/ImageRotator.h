#pragma once
// Spins an image about the z axis at a set number of degrees per second of game time.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class ImageRotator : public Component {
public:
    float MoveDirectionSpeed = 0;

    void Update() override;

    static void Declare(TypeBuilder<ImageRotator>& d) {
        d.Field("MoveDirectionSpeed", &ImageRotator::MoveDirectionSpeed)
            .Field("rotationEuler", &ImageRotator::rotationEuler);
    }

private:
    glm::vec3 rotationEuler{0};
};

}  // namespace quill
