#include "platform/kits/horse/HorseLocomotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/horse/InputEventListener.h"
#include "platform/kits/horse/SolidAhead.h"
#include "platform/media/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/PlayerPrefs.h"

namespace quill {
QUILL_COMPONENT(HorseLocomotion)

namespace {
// Rays start this far above the horse, so a slope rising under it is still found.
constexpr float kRayLift = 60;
// Half the length and width of the horse's body, and its height to the ears.
constexpr BodyExtent kBody{1.3f, 0.5f, 2.0f};
}  // namespace

bool HorseLocomotion::GroundHeight(glm::vec3 at, float& height) const {
    RaycastHit hit;
    if (!Engine::Get().physics().Raycast({at + glm::vec3(0, kRayLift, 0), {0, -1, 0}}, hit, unsigned(groundMask)))
        return false;
    height = hit.point.y;
    return true;
}

float HorseLocomotion::GallopFactor(float speedBar) {
    // A store edited by hand may hold anything: the bar is kept to its 0-1 range.
    if (!std::isfinite(speedBar)) return 1;
    // A bar of 0.8 gives 1.3, which turns a gallop of 11 into 14.3; the ends of the range give 0.5
    // and 1.5.
    return 1 + (std::clamp(speedBar, 0.0f, 1.0f) - 0.5f);
}

void HorseLocomotion::Start() {
    if (!speedKey.empty() && PlayerPrefs::HasKey(speedKey))
        gallopSpeed *= GallopFactor(PlayerPrefs::GetFloat(speedKey));
}

void HorseLocomotion::Update() {
    auto* listener = GetComponent<InputEventListener>();
    input = listener && listener->enabled() ? listener->Axis() : glm::vec2(0);
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    const glm::vec2 stick = mounted ? glm::clamp(input, glm::vec2(-1), glm::vec2(1)) : glm::vec2(0);
    Transform& t = transform();
    if (stick.x != 0) t.Rotate({0, stick.x * turnSpeed * dt, 0}, Space::World);

    const float top = flying ? flySpeed : galloping ? gallopSpeed : walkSpeed;
    // Backing up is always at a walk.
    speed_ = stick.y >= 0 ? stick.y * top : stick.y * walkSpeed * 0.5f;
    glm::vec3 ahead = t.forward();
    ahead.y = 0;
    if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
    // Something solid ahead (or behind, backing up) stops the horse; it can still turn away.
    if (SolidAhead(t.position(), speed_ >= 0 ? ahead : -ahead, std::abs(speed_) * dt, kBody, unsigned(blockMask)))
        speed_ = 0;
    glm::vec3 p = t.position() + ahead * speed_ * dt;

    float ground = p.y;
    const bool hasGround = GroundHeight(p, ground);
    if (flying) {
        // Rings hang at fixed heights: the horse holds its altitude over hills and dales, and
        // never flies lower than a little above the ground.
        const float aim = std::max(flyHeight, hasGround ? ground + 1 : flyHeight);
        const float step = climbSpeed * dt;
        p.y = std::abs(aim - p.y) <= step ? aim : p.y + (aim > p.y ? step : -step);
        grounded = false;
    } else if (!grounded) {
        verticalSpeed -= gravity * dt;
        p.y += verticalSpeed * dt;
        if (hasGround && p.y <= ground) {
            p.y = ground;
            grounded = true;
            verticalSpeed = 0;
        }
    } else if (hasGround) {
        p.y = ground;
    }
    t.SetPosition(p);
    Animate(speed_ != 0 || stick.x != 0);
}

void HorseLocomotion::Animate(bool moving) {
    Animator* a = animator.get();
    if (!a) return;
    if (!movingBool.empty()) a->SetBool(movingBool, moving);
    const std::string* state = &walkState;
    if (flying)
        state = &flyState;
    else if (!grounded)
        state = &jumpState;
    else if (!moving)
        state = &idleState;
    else if (galloping && speed_ > walkSpeed)
        state = speed_ > (walkSpeed + gallopSpeed) * 0.5f ? &gallopState : &canterState;
    if (!state->empty()) a->PlayIfNotPlaying(*state);
}

void HorseLocomotion::Gallop() { galloping = !galloping; }

void HorseLocomotion::Jump() {
    if (!grounded || flying) return;
    grounded = false;
    verticalSpeed = jumpSpeed;
}

void HorseLocomotion::Fly() {
    if (flying) {
        flying = false;
        // Landing only drops the horse: Update lets it fall from rest until it meets the ground.
        grounded = false;
        verticalSpeed = 0;
        return;
    }
    if (!canFly) return;
    flying = true;
    grounded = false;
    float ground = transform().position().y;
    GroundHeight(transform().position(), ground);
    flyHeight = ground + climbStep;
}

void HorseLocomotion::Up() {
    if (!flying) return;
    float ground = transform().position().y;
    GroundHeight(transform().position(), ground);
    // The ceiling follows the ground below: over ground at 0, a press at 38 gives 40, not 42.
    flyHeight = std::min(flyHeight + climbStep, ground + maxFlyHeight);
}

void HorseLocomotion::Down() {
    if (!flying) return;
    flyHeight -= climbStep;
    // Very low, so that with no ground below a press only lowers the aim and does not land. After
    // a take-off from ground at 0 the aim is 4, and one press brings it to 0, which lands.
    float ground = -1e9f;
    GroundHeight(transform().position(), ground);
    // Coming down to the ground lands.
    if (flyHeight <= ground + 1e-3f) Fly();
}

}  // namespace quill
