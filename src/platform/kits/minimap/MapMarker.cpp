#include "platform/kits/minimap/MapMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/minimap/MiniMapCamera.h"

namespace quill {
QUILL_COMPONENT(MapMarker)

MapMarker::Placement MapMarker::Place() const {
    Placement out;
    const glm::vec3 at = transform().position();
    const MiniMapCamera* map = MiniMapCamera::instance.get();
    if (!map || !map->gameObject().activeInHierarchy()) {
        out.position = at;
        out.size = size;
        return out;
    }
    const glm::vec3 c = map->Centre();
    glm::vec2 d(at.x - c.x, at.z - c.z);
    // Icons stay a little inside the edge so they are drawn whole.
    const float edge = map->halfExtent * 0.9f;
    const float far = std::max(std::abs(d.x), std::abs(d.y));
    out.offScreen = far > edge;
    if (out.offScreen) d *= edge / far;
    out.size = out.offScreen ? offScreenSize : size;
    out.position = {c.x + d.x, at.y, c.z + d.y};
    return out;
}

void MapMarker::LateUpdate() {
    GameObject* i = icon.get();
    if (!i) return;
    const Placement p = Place();
    // No map on screen, no icons: other cameras than the map's never see them then.
    const MiniMapCamera* map = MiniMapCamera::instance.get();
    const bool show = p.size > 0 && map && map->gameObject().activeInHierarchy();
    if (i->activeSelf() != show) i->SetActive(show);
    if (!show) return;
    // The icon hangs half way up to the map's camera, over the trees and hills. The map looks
    // down in perspective, so the icon is drawn in towards the middle and made smaller by its
    // depth over the item's: it then shows where the item is, `size` across as seen there.
    const glm::vec3 c = map->Centre();
    const float camera = c.y + map->height;
    const float iconY = c.y + map->height * (1 - kIconDepth);
    const float k = (camera - iconY) / std::max(camera - p.position.y, 1.0f);
    i->transform().SetPosition({c.x + (p.position.x - c.x) * k, iconY, c.z + (p.position.z - c.z) * k});
    // The size is across on the map, whatever the scale of the item the icon hangs under.
    glm::vec3 parent(1);
    if (GameObject* up = i->parent()) parent = up->transform().lossyScale();
    const glm::vec3 s = i->transform().localScale();
    const glm::vec3 want(p.size * k / parent.x, s.y, p.size * k / parent.z);
    if (s != want) i->transform().SetLocalScale(want);
}

}  // namespace quill
