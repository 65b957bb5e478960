#pragma once
// Keeps the camera behind and above its target, smoothly, looking a little above it, and
// never below the ground under the camera (so never inside a hill).
#include "platform/core/Component.h"

namespace quill {

class FollowCamera : public Component {
public:
    ObjectRef target;
    float distance = 8;
    float height = 3.5f;
    float lookHeight = 1.5f;
    float smooth = 4;  // larger follows more tightly
    float clearance = 1;
    int groundMask = 1 << 8;

    void Start() override;
    void LateUpdate() override;
    // Puts the camera at its resting place behind the target at once.
    void Snap();

    static void Declare(TypeBuilder<FollowCamera>& d) {
        d.Field("target", &FollowCamera::target)
            .Field("distance", &FollowCamera::distance)
            .Field("height", &FollowCamera::height)
            .Field("lookHeight", &FollowCamera::lookHeight)
            .Field("smooth", &FollowCamera::smooth)
            .Field("clearance", &FollowCamera::clearance)
            .Field("groundMask", &FollowCamera::groundMask)
            .Method("Snap", &FollowCamera::Snap);
    }

private:
    glm::vec3 Resting() const;
    void KeepAboveGround(glm::vec3& p) const;
};

}  // namespace quill
