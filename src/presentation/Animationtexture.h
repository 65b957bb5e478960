#pragma once
// Scrolls the main texture of the first material of the object's renderer, after the
// frame's movement, at a fixed rate in texture units per second.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class Animationtexture : public Component {
public:
    glm::vec2 Animationspeed{0};
    glm::vec2 uvOffset{0};

    void LateUpdate() override;

    static void Declare(TypeBuilder<Animationtexture>& d) {
        d.Field("Animationspeed", &Animationtexture::Animationspeed).Field("uvOffset", &Animationtexture::uvOffset);
    }
};

}  // namespace quill
