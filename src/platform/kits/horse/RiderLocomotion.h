#pragma once
// The rider on foot: walks with the stick, kept on the ground like the horse. Near a shown
// horse it lights the mount button (enables its image and label); mounting seats the rider on the
// horse, switches the rider's own colliders off, hands the stick to the horse and turns the
// follow camera to it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/media/Animator.h"

namespace quill {

class RiderLocomotion : public Component {
public:
    float walkSpeed = 3.5f;
    float turnSpeed = 140;
    int groundMask = 1 << 8;
    // The layers whose solid colliders stop the rider on foot; none by default.
    int blockMask = 0;
    Ref<Animator> animator;
    // The horses this rider may mount; every horse of the scene when the list is empty.
    std::vector<Ref<HorseLocomotion>> horses;
    float mountDistance = 3.5f;
    ObjectRef mountButton;
    Ref<FollowCamera> followCamera;
    // This frame's stick, read from the event listener on the same object.
    glm::vec2 input{0};
    // The horse ridden now; none on foot.
    Ref<HorseLocomotion> mount;

    void Start() override;
    void Update() override;

    void Mount();
    void Dismount();
    // The nearest shown horse within reach, or null.
    HorseLocomotion* HorseInReach() const;

    static void Declare(TypeBuilder<RiderLocomotion>& d) {
        d.Field("walkSpeed", &RiderLocomotion::walkSpeed)
            .Field("turnSpeed", &RiderLocomotion::turnSpeed)
            .Field("groundMask", &RiderLocomotion::groundMask)
            .Field("blockMask", &RiderLocomotion::blockMask)
            .Field("animator", &RiderLocomotion::animator)
            .Field("horses", &RiderLocomotion::horses)
            .Field("mountDistance", &RiderLocomotion::mountDistance)
            .Field("mountButton", &RiderLocomotion::mountButton)
            .Field("followCamera", &RiderLocomotion::followCamera)
            .Field("input", &RiderLocomotion::input)
            .Field("mount", &RiderLocomotion::mount)
            .Method("Mount", &RiderLocomotion::Mount)
            .Method("Dismount", &RiderLocomotion::Dismount);
    }

private:
    void LightMountButton(bool on);
    void SetOwnColliders(bool on);
    int lit_ = -1;
};

}  // namespace quill
