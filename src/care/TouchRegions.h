#pragma once
// What the two washing tools share: moving a screen element under the finger, and finding
// which of the ten body regions the finger points at through the main camera.
#include <array>

#include <glm/glm.hpp>

namespace quill {

class Component;
class GameObject;

class TouchRegions {
public:
    // The screen position (pixels) of the element's pivot.
    static glm::vec2 ElementPosition(const Component& element);
    static void MoveElement(Component& element, glm::vec2 screenPosition);
    // The first region, in mask order, whose layers the ray through the point meets: its index
    // 0 to 9 and the object hit; -1 when none does or there is no main camera.
    static int HitRegion(const std::array<int, 10>& masks, glm::vec2 screenPoint, GameObject** hitObject);
};

}  // namespace quill
