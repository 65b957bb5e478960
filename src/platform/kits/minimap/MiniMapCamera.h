#pragma once
// The minimap's camera: straight down from above whichever of its targets is shown first
// (the chosen horse, else the rider, else the cart), north up. Its view is a square of
// 2 × halfExtent world units around the target; markers outside it are clamped to its edge.
// With a frame, the camera draws inside the frame's rect, a border's width in from its edge,
// wherever the UI's layout puts the frame on this screen.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class MiniMapCamera : public Component {
public:
    static inline Ref<MiniMapCamera> instance;

    std::vector<ObjectRef> targets;
    float height = 80;
    float halfExtent = 45;
    Ref<RectTransform> frame;
    float border = 4;  // canvas units between the frame's edge and the map

    // Puts the camera's viewport inside the frame as it is laid out on the screen now.
    void FitToFrame();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // The point the map is centred on (its target's, or the camera's own).
    glm::vec3 Centre() const { return centre_; }
    GameObject* Followed() const;

    static void Declare(TypeBuilder<MiniMapCamera>& d) {
        d.Static("instance", &MiniMapCamera::instance, StaticAccess::ReadOnly)
            .Field("targets", &MiniMapCamera::targets)
            .Field("height", &MiniMapCamera::height)
            .Field("halfExtent", &MiniMapCamera::halfExtent)
            .Field("frame", &MiniMapCamera::frame)
            .Field("border", &MiniMapCamera::border)
            .Method("FitToFrame", &MiniMapCamera::FitToFrame);
    }

private:
    glm::vec3 centre_{0};
};

}  // namespace quill
