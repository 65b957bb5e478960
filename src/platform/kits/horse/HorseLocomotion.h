#pragma once
// A kinematic horse: walks and gallops with the stick (up is ahead, left and right turn),
// jumps, and flies with climb and descend (holding its altitude, so it can aim at rings that
// hang in the air). A downward ray cast on the ground layers keeps it on the ground; its
// animator follows the motion with the states named below, and a bool of the kit's own says
// whether it moves (the game's animator parameters are left to the game).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/media/Animator.h"

namespace quill {

class HorseLocomotion : public Component {
public:
    float walkSpeed = 4;
    float gallopSpeed = 11;
    float turnSpeed = 110;  // degrees a second at full stick
    float jumpSpeed = 7;
    float gravity = 22;
    bool canFly = true;
    float flySpeed = 14;
    float climbSpeed = 6;
    float climbStep = 4;      // height gained or lost per press of up or down
    float maxFlyHeight = 40;  // above the ground
    int groundMask = 1 << 8;
    // The layers whose solid colliders stop the horse short of them (props such as signposts
    // and fences); none by default.
    int blockMask = 0;
    Ref<Animator> animator;
    // The states played on `animator`; an empty name plays nothing for that motion.
    std::string idleState = "H_Idle";
    std::string walkState = "H_Walk";
    std::string canterState = "H_Canter";
    std::string gallopState = "H_Gallop";
    std::string jumpState = "H_Jump_Canter";
    std::string flyState = "H_Fly";
    // The bool set true while the horse moves; empty, none is set.
    std::string movingBool = "Moving";
    // Where a rider sits; the horse's own object when none.
    ObjectRef seat;
    // Takes the stick: set while ridden (or from the start for a horse led without a rider).
    bool mounted = false;
    // This frame's stick, read from the event listener on the same object.
    glm::vec2 input{0};
    bool galloping = false;
    bool flying = false;
    bool grounded = true;
    float verticalSpeed = 0;
    // The altitude (world height) aimed for while flying.
    float flyHeight = 0;
    // The saved float (0-1, the shop's speed bar with its upgrades) that scales the gallop
    // once, on start: 0.5 keeps `gallopSpeed`, each tenth above or below it 10 % faster or
    // slower. Empty, or no such key saved: the gallop stays as set.
    std::string speedKey;

    void Start() override;
    void Update() override;
    // The gallop's factor for a saved speed bar value.
    static float GallopFactor(float speedBar);

    void Gallop();  // speed on and off
    void Jump();
    void Fly();  // take off, or land
    void Up();
    void Down();
    // The ground's height under a point, from a ray cast down on `groundMask`.
    bool GroundHeight(glm::vec3 at, float& height) const;
    float Speed() const { return speed_; }

    static void Declare(TypeBuilder<HorseLocomotion>& d) {
        d.Field("walkSpeed", &HorseLocomotion::walkSpeed)
            .Field("gallopSpeed", &HorseLocomotion::gallopSpeed)
            .Field("turnSpeed", &HorseLocomotion::turnSpeed)
            .Field("jumpSpeed", &HorseLocomotion::jumpSpeed)
            .Field("gravity", &HorseLocomotion::gravity)
            .Field("canFly", &HorseLocomotion::canFly)
            .Field("flySpeed", &HorseLocomotion::flySpeed)
            .Field("climbSpeed", &HorseLocomotion::climbSpeed)
            .Field("climbStep", &HorseLocomotion::climbStep)
            .Field("maxFlyHeight", &HorseLocomotion::maxFlyHeight)
            .Field("groundMask", &HorseLocomotion::groundMask)
            .Field("blockMask", &HorseLocomotion::blockMask)
            .Field("animator", &HorseLocomotion::animator)
            .Field("idleState", &HorseLocomotion::idleState)
            .Field("walkState", &HorseLocomotion::walkState)
            .Field("canterState", &HorseLocomotion::canterState)
            .Field("gallopState", &HorseLocomotion::gallopState)
            .Field("jumpState", &HorseLocomotion::jumpState)
            .Field("flyState", &HorseLocomotion::flyState)
            .Field("movingBool", &HorseLocomotion::movingBool)
            .Field("seat", &HorseLocomotion::seat)
            .Field("mounted", &HorseLocomotion::mounted)
            .Field("input", &HorseLocomotion::input)
            .Field("galloping", &HorseLocomotion::galloping)
            .Field("flying", &HorseLocomotion::flying)
            .Field("grounded", &HorseLocomotion::grounded)
            .Field("verticalSpeed", &HorseLocomotion::verticalSpeed)
            .Field("flyHeight", &HorseLocomotion::flyHeight)
            .Field("speedKey", &HorseLocomotion::speedKey)
            .Method("Gallop", &HorseLocomotion::Gallop)
            .Method("Jump", &HorseLocomotion::Jump)
            .Method("Fly", &HorseLocomotion::Fly)
            .Method("Up", &HorseLocomotion::Up)
            .Method("Down", &HorseLocomotion::Down);
    }

private:
    void Animate(bool moving);
    float speed_ = 0;
};

}  // namespace quill
