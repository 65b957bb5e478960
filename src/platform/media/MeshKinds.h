#pragma once
// The mesh kinds a MeshRenderer names in `shape`, built by code and kept in one registry by
// name. The engine registers its primitives (box, sphere, cylinder, plane, ring, torus, and
// terrain, which its own component draws); the game registers its creatures and props from its
// own folder. Still kinds are the same every frame; posed kinds are rebuilt each frame from a
// Pose: the animator's state and the object's motion. Sizes are in metres, y up, z forward,
// the origin on the ground.
#include <array>
#include <deque>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/media/MeshData.h"

namespace quill {

// What a posed mesh is built from this frame.
struct Pose {
    std::string state;          // the animator's state ("" when there is none)
    float stateTime = 0;        // seconds into that state
    float time = 0;             // scene seconds, for idle breathing and effects
    float speed = 0;            // ground speed, metres a second
    float cycle = 0;            // gait phase in [0, 1), advanced by PoseTracker
    float distance = 0;         // metres travelled (a cart's wheels turn by it)
    float climb = 0;            // vertical speed, metres a second, up positive (smoothed)
    std::string previousState;  // the state played before `state` ("" at first)
    float stateAge = 0;         // seconds since `state` took over from another (a loop does not restart it)
    bool locomotion = false;
};

enum class Gait { Stand, Walk, Canter, Gallop };

// How a kind that walks moves its legs: the gait it shows for an animator state and a ground
// speed, the metres one cycle of each gait covers, and the speed a gait is played at while the
// object stands (a horse walking on the spot). Both arrays are indexed by Gait.
struct GaitTable {
    std::function<Gait(const std::string& state, float speed)> choose;
    std::array<float, 4> stride{1, 1, 1, 1};
    std::array<float, 4> pace{0, 1.6f, 5.5f, 10.0f};
};

// Builds a kind into `out`, which is empty; `variant` is below the kind's `variants`.
using MeshBuilder = std::function<void(const Pose& pose, int variant, MeshData& out)>;

struct MeshKindInfo {
    std::string name;
    bool posed = false;
    glm::vec3 defaultColor{0.8f};  // used when the renderer keeps the default material colour
    int variants = 1;              // looks of a still kind (tree species, roof colours)
    MeshBuilder build;             // none for a kind its own component draws (terrain)
    GaitTable gait;                // without `choose`, the kind always stands
};

// Adds a kind. A name already taken keeps its first kind, and the call returns false.
bool RegisterMeshKind(MeshKindInfo kind);
// Every kind, in the order registered. Entries stay where they are as more are added.
const std::deque<MeshKindInfo>& MeshKinds();
const MeshKindInfo* FindMeshKind(const std::string& name);
bool IsPosedKind(const std::string& name);

// Builds `kind` into `out` (cleared first); false for an unknown kind or one without a builder.
// `variant` picks one of a kind's looks, wrapped into its count.
bool BuildMeshKind(const std::string& kind, const Pose& pose, int variant, MeshData& out);
// How many looks a kind has (1 for most, and for an unknown kind).
int VariantCount(const std::string& kind);

// The gait a kind shows for a state and a speed (Stand for a kind that does not walk), and the
// stride it covers in one cycle.
Gait GaitFor(const std::string& kind, const std::string& state, float speed);
float StrideLength(const std::string& kind, Gait gait);

// Keeps the motion of one posed object from frame to frame: smoothed speed, gait phase and
// distance, vertical speed, and the state played before this one (so a kind can ease out of
// it). The renderer holds one per object.
class PoseTracker {
public:
    void Update(const std::string& kind, const std::string& state, glm::vec3 position, float dt);
    float speed() const { return speed_; }
    float cycle() const { return cycle_; }
    float distance() const { return distance_; }
    float climb() const { return climb_; }
    const std::string& previousState() const { return previous_; }
    float stateAge() const { return age_; }

private:
    bool started_ = false;
    glm::vec3 last_{0};
    float speed_ = 0, cycle_ = 0, distance_ = 0, climb_ = 0, age_ = 0;
    std::string state_, previous_;
};

}  // namespace quill
