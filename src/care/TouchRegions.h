#pragma once
// What the two washing tools share: moving a screen element under the finger, and finding
// which of the ten body regions the finger points at through the main camera.
#include <array>

#include <glm/glm.hpp>

namespace quill {

class AudioSource;
class Component;
class GameObject;
class Image;

class TouchRegions {
public:
    // The screen position (pixels) of the element's pivot.
    static glm::vec2 ElementPosition(const Component& element);
    static void MoveElement(Component& element, glm::vec2 screenPosition);
    // The first region, in mask order, whose layers the ray through the point meets: its index
    // 0 to 9 and the object hit; -1 when none does or there is no main camera.
    static int HitRegion(const std::array<int, 10>& masks, glm::vec2 screenPoint, GameObject** hitObject);
    // One step of a tool's drag: the tool follows the finger with its sound; when the finger is
    // over a region, the hit is logged, the bar gains a tenth and the region's collider is
    // switched off so it counts once. The region's index, or -1 when none is under the finger.
    static int Scrub(Component& tool, glm::vec2 screenPosition, glm::vec2 offset, const std::array<int, 10>& masks,
                     AudioSource* sound, Image* bar);
};

}  // namespace quill
