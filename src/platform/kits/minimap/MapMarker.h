#pragma once
// An item on the minimap: its icon (a child drawn on the minimap-only layer 20) sits above
// the item, `size` across, or, while the item lies outside the map's view, at the map's edge
// in its direction, `offScreenSize` across. A size of 0 hides the icon, and so does a map that
// is not shown.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class MapMarker : public Component {
public:
    float size = 4;
    float offScreenSize = 3;
    ObjectRef icon;

    void LateUpdate() override;
    // How far down from the map's camera the icon hangs, as a share of the camera's height.
    static constexpr float kIconDepth = 0.5f;
    // Where the icon shows (at the item's height; the icon itself hangs higher, drawn in to
    // match), how large it shows there and whether the item is off the map's view.
    struct Placement {
        glm::vec3 position{0};
        float size = 0;
        bool offScreen = false;
    };
    Placement Place() const;

    static void Declare(TypeBuilder<MapMarker>& d) {
        d.Field("size", &MapMarker::size)
            .Field("offScreenSize", &MapMarker::offScreenSize)
            .Field("icon", &MapMarker::icon);
    }
};

}  // namespace quill
