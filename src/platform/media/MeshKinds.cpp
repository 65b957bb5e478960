/*
 * Keeps the table of mesh kinds, builds meshes from it, and turns an object's frame-to-frame
 * movement into gait data. The engine's primitives enter the table during static initialisation
 * through the same RegisterMeshKind that other code calls. Lookups go through FindMeshKind, and
 * its callers fall back to a neutral answer for an unknown name. PoseTracker reads the same
 * entries to choose a gait and advance its phase.
 */
#include "platform/media/MeshKinds.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace quill {
namespace {

struct Registry {
    std::deque<MeshKindInfo> kinds;
    // Keys view the names stored in `kinds` and values point at its entries. Adding at a deque's
    // end moves no element, so both stay valid; erasing or renaming an entry would break them.
    std::unordered_map<std::string_view, const MeshKindInfo*> byName;
};

// Kinds register from static initialisers in several files, so the registry is made on first use.
Registry& Kinds() {
    static Registry registry;
    return registry;
}

void Still(const char* name, glm::vec3 color, MeshBuilder build) {
    RegisterMeshKind({.name = name, .defaultColor = color, .build = std::move(build)});
}

// The engine's own primitives; the game's kinds come from its look.
const bool kPrimitives = [] {
    Still("box", glm::vec3(0.8f), [](const Pose&, int, MeshData& m) { m.Box(glm::mat4(1), Paint::Tinted()); });
    Still("sphere", glm::vec3(0.8f),
          [](const Pose&, int, MeshData& m) { m.Ellipsoid(glm::mat4(1), Paint::Tinted(), 20, 12); });
    // Diameter 1, height 2, centred.
    Still("cylinder", glm::vec3(0.8f), [](const Pose&, int, MeshData& m) {
        // A Frustum spans y from 0 to 1; Segment stretches it to run from -1 to 1.
        m.Frustum(Segment({0, -1, 0}, {0, 1, 0}), Paint::Tinted(), 0.5f, 0.5f, 20);
    });
    // A 10 x 10 ground plane, seen from above (a thin slab, so it is closed).
    Still("plane", glm::vec3(0.8f), [](const Pose&, int, MeshData& m) {
        // Centred at -0.01 and 0.02 thick, the slab has its top exactly at y = 0.
        m.Box(Place({0, -0.01f, 0}, {}, {10, 0.02f, 10}), Paint::Tinted());
    });
    Still("ring", glm::vec3(0.8f),
          [](const Pose&, int, MeshData& m) { m.Torus(glm::mat4(1), Paint::Tinted(), 0.5f, 0.07f, 32, 8); });
    Still("torus", {1.0f, 0.8f, 0.2f},
          [](const Pose&, int, MeshData& m) { m.Torus(glm::mat4(1), Paint::Tinted(), 0.45f, 0.08f, 24, 8); });
    // Terrain is drawn from its Terrain component; the kind only names it and its colour.
    Still("terrain", {0.42f, 0.62f, 0.3f}, nullptr);
    return true;
}();

}  // namespace

bool RegisterMeshKind(MeshKindInfo kind) {
    Registry& r = Kinds();
    if (r.byName.count(kind.name)) return false;
    // At least one look, because BuildMeshKind takes a remainder by this count.
    kind.variants = std::max(1, kind.variants);
    const MeshKindInfo& added = r.kinds.emplace_back(std::move(kind));
    // The key must view the stored name, since `kind` ends with this call.
    r.byName.emplace(added.name, &added);
    return true;
}

const std::deque<MeshKindInfo>& MeshKinds() { return Kinds().kinds; }

const MeshKindInfo* FindMeshKind(const std::string& name) {
    const Registry& r = Kinds();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

bool IsPosedKind(const std::string& name) {
    const MeshKindInfo* k = FindMeshKind(name);
    return k && k->posed;
}

int VariantCount(const std::string& kind) {
    const MeshKindInfo* k = FindMeshKind(kind);
    return k ? k->variants : 1;
}

bool BuildMeshKind(const std::string& kind, const Pose& pose, int variant, MeshData& m) {
    m.Clear();
    const MeshKindInfo* k = FindMeshKind(kind);
    if (!k || !k->build) return false;
    const int looks = k->variants;
    // The second remainder handles negative variants: with 3 looks, -1 becomes 2, and 7 becomes 1.
    k->build(pose, ((variant % looks) + looks) % looks, m);
    return true;
}

Gait GaitFor(const std::string& kind, const std::string& state, float speed) {
    const MeshKindInfo* k = FindMeshKind(kind);
    return k && k->gait.choose ? k->gait.choose(state, speed) : Gait::Stand;
}

float StrideLength(const std::string& kind, Gait gait) {
    const MeshKindInfo* k = FindMeshKind(kind);
    return k ? k->gait.stride[std::size_t(gait)] : 1.0f;
}

// Call once a frame for the same object. State and age are updated before the early returns, so
// they stay current even when the movement is ignored.
void PoseTracker::Update(const std::string& kind, const std::string& state, glm::vec3 position, float dt) {
    if (state != state_) {
        previous_ = state_;
        state_ = state;
        age_ = 0;
    } else if (dt > 0) {
        age_ += dt;
    }
    // The first call only notes the position; otherwise the distance from the origin would count
    // as a step.
    if (!started_) {
        started_ = true;
        last_ = position;
        return;
    }
    const glm::vec2 step(position.x - last_.x, position.z - last_.z);
    const float rise = position.y - last_.y;
    // Stored before the teleport test, so the next step is measured from the new place.
    last_ = position;
    const float moved = glm::length(step);
    // A teleport (a respawn, a cut) is not a stride.
    if (dt <= 0 || moved > 25.0f * std::max(dt, 1.0f / 60) || std::abs(rise) > 25.0f * std::max(dt, 1.0f / 60)) return;
    distance_ += moved;
    const float now = moved / dt;
    // Speeds close a share of the gap each frame: at 1/60 s about 13%, so from rest towards 6 m/s
    // the first frame reaches 0.8. The cap stops long frames from overshooting.
    const float k = std::min(1.0f, dt * 8);
    speed_ += (now - speed_) * k;
    climb_ += (rise / dt - climb_) * k;
    const MeshKindInfo* info = FindMeshKind(kind);
    if (!info || !info->gait.choose) return;
    const Gait gait = info->gait.choose(state, speed_);
    if (gait == Gait::Stand) return;
    const std::size_t g = std::size_t(gait);
    // Nearly still objects in a moving gait step at the table's pace. At 6 m/s with a stride of 2
    // m, a 1/60 s frame adds 0.05 of a cycle; strides must not be zero.
    const float pace = speed_ > 0.3f ? speed_ : info->gait.pace[g];
    cycle_ = std::fmod(cycle_ + pace * dt / info->gait.stride[g], 1.0f);
}

}  // namespace quill
