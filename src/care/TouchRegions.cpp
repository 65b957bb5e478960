/*
 * Converts between screen pixels, canvas units and world rays for the washing tools. Scrub ties
 * the steps together: it moves the tool, plays the sound, casts for a region and, on a hit, fills
 * the bar and retires the collider. The class holds no state, so a region's progress lives in its
 * collider and in the bar passed in.
 */
#include "care/TouchRegions.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Debug.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

glm::vec2 TouchRegions::ElementPosition(const Component& element) {
    auto* rt = element.GetComponent<RectTransform>();
    if (!rt) return glm::vec2(element.transform().position());
    const Rect r = rt->ScreenRect(Engine::Get().ui().screenSize);
    // The pivot is a fraction of the rectangle: a minimum of (100, 50), a size of (200, 80) and a
    // pivot of (0.5, 0.5) give (200, 90).
    return r.min + r.size * rt->pivot;
}

void TouchRegions::MoveElement(Component& element, glm::vec2 screenPosition) {
    auto* rt = element.GetComponent<RectTransform>();
    if (!rt) {
        element.transform().SetPosition(glm::vec3(screenPosition, 0));
        return;
    }
    const glm::vec2 screen = Engine::Get().ui().screenSize;
    Canvas* canvas = rt->canvas();
    const float scale = canvas ? canvas->ScaleFor(screen) : 1.0f;
    // The distance is in pixels but anchoredPosition is in canvas units, so at a scale of 2 a move
    // of 30 pixels adds 15.
    rt->anchoredPosition += (screenPosition - ElementPosition(element)) / scale;
}

int TouchRegions::HitRegion(const std::array<int, 10>& masks, glm::vec2 screenPoint, GameObject** hitObject) {
    Camera* camera = Camera::main();
    if (!camera) return -1;
    Engine& engine = Engine::Get();
    const Ray ray = camera->ScreenPointToRay(screenPoint, engine.ui().screenSize);
    for (int k = 0; k < 10; ++k) {
        RaycastHit hit;
        // A zero mask marks an unused region and is skipped. Each mask gets its own ray, so where
        // regions overlap the lower index wins even if its collider lies farther away.
        if (masks[k] != 0 && engine.physics().Raycast(ray, hit, unsigned(masks[k])) && hit.collider) {
            *hitObject = &hit.collider->gameObject();
            return k;
        }
    }
    return -1;
}

int TouchRegions::Scrub(Component& tool, glm::vec2 screenPosition, glm::vec2 offset, const std::array<int, 10>& masks,
                        AudioSource* sound, Image* bar) {
    MoveElement(tool, screenPosition + offset);
    if (sound) sound->Play();
    GameObject* hit = nullptr;
    // The ray starts from the finger itself, without the offset that places the tool.
    const int k = HitRegion(masks, screenPosition, &hit);
    if (k < 0) return -1;
    Debug::Log(fmt::format("Raycast hit: {}", hit->name()));
    if (bar) bar->SetFillAmount(bar->fillAmount() + 0.1f);
    if (auto* box = hit->GetComponent<BoxCollider>()) box->SetEnabled(false);
    return k;
}

}  // namespace quill
