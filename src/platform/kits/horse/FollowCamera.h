#pragma once
// Keeps the camera behind and above its target, smoothly, looking a little above it, and
// never below the ground under the camera (so never inside a hill). A cart hitched to the
// target moves the camera back by the cart's length, so the cart never hides what lies ahead
// (the route arrow hangs a few metres in front of the camera). Nothing solid comes between the
// camera and its target: a horse, an animal or a hurdle in the way (on `solidMask`, triggers
// aside) pulls the camera in to the near side of it, so the camera is never inside one. A post
// or a trunk (thinner than 0.6 m across) pulls it in only where the camera would stand in it.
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
    int solidMask = 1;  // the default layer: horses, animals, hurdles

    void Start() override;
    void LateUpdate() override;
    // Puts the camera at its resting place behind the target at once.
    void Snap();
    // How far behind the target the camera rests: `distance`, plus a hitched cart's reach.
    float Reach() const;

    static void Declare(TypeBuilder<FollowCamera>& d) {
        d.Field("target", &FollowCamera::target)
            .Field("distance", &FollowCamera::distance)
            .Field("height", &FollowCamera::height)
            .Field("lookHeight", &FollowCamera::lookHeight)
            .Field("smooth", &FollowCamera::smooth)
            .Field("clearance", &FollowCamera::clearance)
            .Field("groundMask", &FollowCamera::groundMask)
            .Field("solidMask", &FollowCamera::solidMask)
            .Method("Snap", &FollowCamera::Snap);
    }

private:
    glm::vec3 Resting() const;
    // Finds the cart hitched to the target, once for each target.
    void NoteTarget();
    GameObject* lastTarget_ = nullptr;
    ObjectRef cart_;
    float cartReach_ = 0;
    void KeepAboveGround(glm::vec3& p) const;
    void KeepClear(glm::vec3& p) const;
};

}  // namespace quill
