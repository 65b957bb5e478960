/*
 * Moves the rider on foot and switches between walking and sitting on a horse. `mount` decides
 * which: while it is set, Update only keeps the mount button dark; otherwise it turns, steps,
 * settles on the ground, animates and then looks for a horse in reach. Mount() makes the same
 * search again at the click, parents the rider to the seat and flags the horse as mounted.
 * Dismount() undoes this and sets the rider down beside the horse.
 */
#include "platform/kits/horse/RiderLocomotion.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/InputEventListener.h"
#include "platform/kits/horse/SolidAhead.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Ui.h"

namespace quill {
QUILL_COMPONENT(RiderLocomotion)

namespace {
// The point a rider walks up to: the horse's mount point (tagged "Animal"), else the horse.
glm::vec3 MountPointOf(const HorseLocomotion& horse) {
    // The first tagged direct child is taken.
    for (GameObject* child : horse.gameObject().children())
        if (child->CompareTag("Animal")) return child->transform().position();
    return horse.transform().position();
}
}  // namespace

void RiderLocomotion::Start() {
    // Filled once, so a horse added to the scene later is not in the list. Hidden horses may be,
    // since HorseInReach tests that on each call.
    if (horses.empty())
        for (auto* h : Engine::Get().FindObjectsOfType<HorseLocomotion>(true)) horses.emplace_back(h);
}

void RiderLocomotion::Update() {
    if (mount) {
        LightMountButton(false);
        return;
    }
    auto* listener = GetComponent<InputEventListener>();
    input = listener && listener->enabled() ? listener->Axis() : glm::vec2(0);
    const float dt = Time::deltaTime();
    if (dt > 0) {
        const glm::vec2 stick = glm::clamp(input, glm::vec2(-1), glm::vec2(1));
        Transform& t = transform();
        // Turning comes before `ahead` is read, so the step already follows the new heading. Full
        // stick for 0.02 s turns by 140 * 0.02 = 2.8.
        if (stick.x != 0) t.Rotate({0, stick.x * turnSpeed * dt, 0}, Space::World);
        glm::vec3 ahead = t.forward();
        // Flattened and normalized again, so a tilted body walks at full speed and does not climb
        // or sink along its tilt.
        ahead.y = 0;
        if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
        // Backing up goes at half speed: full stick back gives 3.5 * 0.5 = 1.75 units a second, as
        // a negative step.
        float step = stick.y * walkSpeed * (stick.y < 0 ? 0.5f : 1.0f) * dt;
        // Half a shoulder's depth and width, and the rider's height.
        constexpr BodyExtent kBody{0.3f, 0.25f, 1.8f};
        // SolidAhead wants a positive length, so for a backward step the direction is flipped
        // instead. A blocked step is dropped whole, not shortened.
        if (SolidAhead(t.position(), step >= 0 ? ahead : -ahead, std::abs(step), kBody, unsigned(blockMask))) step = 0;
        glm::vec3 p = t.position() + ahead * step;
        RaycastHit hit;
        // The ray starts 60 units up to meet rising ground from above. With no hit the height
        // stays as it was.
        if (Engine::Get().physics().Raycast({p + glm::vec3(0, 60, 0), {0, -1, 0}}, hit, unsigned(groundMask)))
            p.y = hit.point.y;
        t.SetPosition(p);
        if (Animator* a = animator.get()) {
            // Turning on the spot counts as moving too.
            const bool moving = stick != glm::vec2(0);
            a->SetBool("Locomotion", moving);
            a->PlayIfNotPlaying(moving ? "R_Walk" : "R_Idle");
        }
    }
    LightMountButton(HorseInReach() != nullptr);
}

HorseLocomotion* RiderLocomotion::HorseInReach() const {
    HorseLocomotion* best = nullptr;
    // Starting at the reach makes one comparison serve as both limit and nearest test. A horse at
    // exactly `mountDistance` still counts, and of two equally near the later one wins.
    float bestDistance = mountDistance;
    const glm::vec3 at = transform().position();
    for (const auto& ref : horses) {
        HorseLocomotion* h = ref.get();
        if (!h || !h->isActiveAndEnabled()) continue;
        const float d = glm::distance(at, MountPointOf(*h));
        if (d <= bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    return best;
}

void RiderLocomotion::Mount() {
    if (mount) return;
    HorseLocomotion* horse = HorseInReach();
    if (!horse) return;
    mount = horse;
    input = glm::vec2(0);
    GameObject* seat = horse->seat ? horse->seat.get() : &horse->gameObject();
    gameObject().SetParent(seat, false);
    transform().SetLocalPosition(glm::vec3(0));
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    SetOwnColliders(false);
    if (Animator* a = animator.get()) {
        a->SetBool("Locomotion", false);
        a->PlayIfNotPlaying("R_Sit");
    }
    horse->mounted = true;
    if (FollowCamera* cam = followCamera.get()) cam->target = ObjectRef(&horse->gameObject());
    LightMountButton(false);
}

void RiderLocomotion::Dismount() {
    HorseLocomotion* horse = mount.get();
    if (!horse) return;
    horse->mounted = false;
    horse->input = glm::vec2(0);
    mount.Reset();
    const Transform& h = horse->transform();
    // 1.5 units to the horse's left, at the horse's height; the ground ray in Update corrects the
    // height afterwards.
    const glm::vec3 beside = h.position() - h.right() * 1.5f;
    gameObject().SetParent(nullptr, true);
    transform().SetPosition(beside);
    transform().SetRotation(h.rotation());
    SetOwnColliders(true);
    if (Animator* a = animator.get()) a->PlayIfNotPlaying("R_Idle");
    if (FollowCamera* cam = followCamera.get()) cam->target = ObjectRef(&gameObject());
}

void RiderLocomotion::LightMountButton(bool on) {
    // `lit_` starts at -1, so the first call always gets through, whatever state the scene gave
    // the button.
    if (lit_ == int(on)) return;
    lit_ = int(on);
    // The image and its label light together.
    if (!mountButton) return;
    std::vector<Graphic*> graphics;
    mountButton->GetComponentsInChildren<Graphic>(graphics, true);
    for (Graphic* g : graphics) g->SetEnabled(on);
}

void RiderLocomotion::SetOwnColliders(bool on) {
    for (auto& c : gameObject().components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->SetEnabled(on);
}

}  // namespace quill
