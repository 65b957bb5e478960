#include "platform/kits/horse/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/horse/CartHitch.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {
QUILL_COMPONENT(FollowCamera)

namespace {
// Past the hitch: the cart's bed reaches this far behind its axle.
constexpr float kCartBed = 1.5f;
// How far the camera keeps in front of something solid in its way, and the nearest it comes
// to the point it looks at.
constexpr float kSolidGap = 0.4f;
constexpr float kNearest = 1.5f;
// A post or a tree trunk hides little of the rider: one this thin across pulls the camera in
// only when the camera would stand in it, not whenever it crosses the line of sight (riding past
// one would jerk the camera in and let it drift back out).
constexpr float kThin = 0.6f;

bool Thin(const Aabb& box) { return box.max.x - box.min.x < kThin && box.max.z - box.min.z < kThin; }

bool Near(const Aabb& box, glm::vec3 p) {
    return glm::all(glm::greaterThan(p, box.min - kSolidGap)) && glm::all(glm::lessThan(p, box.max + kSolidGap));
}
}  // namespace

void FollowCamera::Start() { Snap(); }

void FollowCamera::NoteTarget() {
    // The search for a cart runs only when the target changes, so a cart hitched to the same
    // target later is not picked up until then.
    if (target.get() == lastTarget_) return;
    lastTarget_ = target.get();
    cart_ = nullptr;
    cartReach_ = 0;
    if (!lastTarget_) return;
    for (CartHitch* hitch : Engine::Get().FindObjectsOfType<CartHitch>(true))
        if (hitch->horse.get() == lastTarget_) {
            cart_ = ObjectRef(&hitch->gameObject());
            cartReach_ = hitch->length + kCartBed;
            break;
        }
}

float FollowCamera::Reach() const {
    // Whether the cart is active is asked on each call, so switching it off or on moves the camera
    // without a new search. With the defaults a cart gives 8 + 3 + 1.5 = 12.5.
    const bool carting = cart_ && cart_->activeInHierarchy() && target.get() == lastTarget_;
    return distance + (carting ? cartReach_ : 0);
}

glm::vec3 FollowCamera::Resting() const {
    const Transform& t = target->transform();
    glm::vec3 back = -t.forward();
    back.y = 0;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, -1);
    return t.position() + back * Reach() + glm::vec3(0, height, 0);
}

void FollowCamera::KeepAboveGround(glm::vec3& p) const {
    RaycastHit hit;
    if (Engine::Get().physics().Raycast({p + glm::vec3(0, 200, 0), {0, -1, 0}}, hit, unsigned(groundMask)))
        p.y = std::max(p.y, hit.point.y + clearance);
}

void FollowCamera::KeepClear(glm::vec3& p) const {
    const glm::vec3 from = target->transform().position() + glm::vec3(0, lookHeight, 0);
    const glm::vec3 to = p - from;
    const float length = glm::length(to);
    if (length < 1e-3f) return;
    const glm::vec3 direction = to / length;
    // The target's own colliders (a horse with its rider) and a hitched cart never count.
    const GameObject* own = &target->root();
    const GameObject* cart = cart_ ? &cart_->root() : nullptr;
    // Only a solid met within the gap past the camera moves it, and its bounds hold the point
    // met: the solids whose bounds meet the box round that stretch of the line are all that can
    // count (a hair wider, for rounding), which spares a ray test against every prop in the world.
    const glm::vec3 end = from + direction * (length + kSolidGap);
    const glm::vec3 margin(0.01f);
    const Aabb reach{glm::min(from, end) - margin, glm::max(from, end) + margin};
    float nearest = std::numeric_limits<float>::infinity();
    Engine::Get().physics().ForEachSolidOverlapping(reach, unsigned(solidMask), [&](const Collider& c) {
        const GameObject* root = &c.gameObject().root();
        if (root == own || root == cart) return false;
        const Aabb box = c.WorldBounds();
        if (Thin(box) && !Near(box, p)) return false;
        const float t = c.Raycast(from, direction);
        if (t >= 0 && t < nearest) nearest = t;
        return false;
    });
    if (nearest > length + kSolidGap) return;
    p = from + direction * std::min(length, std::max(kNearest, nearest - kSolidGap));
}

void FollowCamera::Snap() {
    if (!target) return;
    NoteTarget();
    glm::vec3 p = Resting();
    KeepAboveGround(p);
    KeepClear(p);
    transform().SetPosition(p);
    transform().LookAt(target->transform().position() + glm::vec3(0, lookHeight, 0));
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    NoteTarget();
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    // The player's camera sensitivity scales how quickly the camera swings round behind.
    const float k = 1 - std::exp(-smooth * float(Engine::Get().cameraSensitivity) * dt);
    glm::vec3 p = transform().position();
    p += (Resting() - p) * k;
    KeepAboveGround(p);
    KeepClear(p);
    transform().SetPosition(p);
    transform().LookAt(target->transform().position() + glm::vec3(0, lookHeight, 0));
}

}  // namespace quill
