#pragma once
// A primitive shape with a colour, drawn by the desktop player.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class MeshRenderer : public Component {
public:
    std::string shape = "box";  // a mesh kind: box, horse, tree, … (docs/look.md lists them)
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1};
    std::string texture;
    int materialCount = 1;
    // Offset of the first material's main texture; a renderer without materials has none.
    glm::vec2 textureOffset{0};
    bool SetTextureOffset(glm::vec2 offset);
    static void Declare(TypeBuilder<MeshRenderer>& d);
};

}  // namespace quill
