/*
 * Hangs the camera `height` above a centre that follows the first shown target.
 */
#include "platform/kits/minimap/MiniMapCamera.h"

#include <cmath>

#include "platform/media/Camera.h"

namespace quill {
QUILL_COMPONENT(MiniMapCamera)

void MiniMapCamera::Awake() {
    if (!instance) instance = this;
    centre_ = transform().position();
}

// With halfExtent 45 and height 80 the angle is 2 × atan(0.5625), about 58.7 degrees.
void MiniMapCamera::Start() {
    // A square view that fits the chosen extent at the chosen height.
    if (auto* cam = GetComponent<Camera>())
        cam->fieldOfView = glm::degrees(2 * std::atan(halfExtent / std::max(height, 1.0f)));
    transform().SetEulerAngles({90, 0, 0});
}

GameObject* MiniMapCamera::Followed() const {
    for (const auto& t : targets)
        if (t && t->activeInHierarchy()) return t.get();
    return nullptr;
}

void MiniMapCamera::LateUpdate() {
    // With no target shown, the centre stays where it last was.
    if (GameObject* t = Followed()) centre_ = t->transform().position();
    transform().SetPosition({centre_.x, centre_.y + height, centre_.z});
}

}  // namespace quill
