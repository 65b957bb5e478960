/*
 * Keeps a downward-looking camera above the followed target and its viewport inside a UI frame.
 * Awake publishes the shared instance and takes a first centre, Start sets the lens and the angle,
 * and LateUpdate then moves the camera and fits the viewport again each frame. Map markers read
 * the centre through that instance.
 */
#include "platform/kits/minimap/MiniMapCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/media/Camera.h"
#include "platform/ui/UiSystem.h"

namespace quill {
QUILL_COMPONENT(MiniMapCamera)

void MiniMapCamera::Awake() {
    if (!instance) instance = this;
    centre_ = transform().position();
}

// With the defaults the angle is 2 * atan(45 / 80), about 58.7 degrees.
void MiniMapCamera::Start() {
    // A square view that fits the chosen extent at the chosen height.
    if (auto* cam = GetComponent<Camera>())
        cam->fieldOfView = glm::degrees(2 * std::atan(halfExtent / std::max(height, 1.0f)));
    transform().SetEulerAngles({90, 0, 0});
    FitToFrame();
}

void MiniMapCamera::FitToFrame() {
    auto* cam = GetComponent<Camera>();
    if (!cam || !frame) return;
    const glm::vec2 screen = Engine::Get().ui().screenSize;
    if (screen.x <= 0 || screen.y <= 0) return;
    Canvas* canvas = frame->canvas();
    // The border is in canvas units and is scaled to screen pixels here.
    const float inset = border * (canvas ? canvas->ScaleFor(screen) : 1.0f);
    const Rect r = frame->ScreenRect(screen);
    const glm::vec2 min = r.min + inset;
    const glm::vec2 size = glm::max(r.size - 2 * inset, glm::vec2(0));
    cam->rect = {min.x / screen.x, min.y / screen.y, size.x / screen.x, size.y / screen.y};
}

GameObject* MiniMapCamera::Followed() const {
    for (const auto& t : targets)
        if (t && t->activeInHierarchy()) return t.get();
    return nullptr;
}

void MiniMapCamera::LateUpdate() {
    // With no target shown, the last centre stays.
    if (GameObject* t = Followed()) centre_ = t->transform().position();
    transform().SetPosition({centre_.x, centre_.y + height, centre_.z});
    FitToFrame();
}

}  // namespace quill
