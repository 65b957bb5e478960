#pragma once
#include <glm/glm.hpp>
namespace quill {
// Pointer state: the mouse, or the first touch.
class Input {
public:
    static glm::vec3 mousePosition();
    static bool GetMouseButton(int button);
};
}  // namespace quill
