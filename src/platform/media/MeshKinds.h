#pragma once
// The mesh kinds a MeshRenderer names in `shape`, built by code. Static kinds (trees, houses,
// fences, …) are the same every frame; posed kinds (horse, rider, passenger, cart, stag, wolf,
// boar and the effects) are rebuilt each frame from a Pose: the animator's state and the
// object's motion. Sizes are in metres, y up, z forward, the origin on the ground.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/media/MeshData.h"

namespace quill {

// What a posed mesh is built from this frame.
struct Pose {
    std::string state;    // the animator's state ("" when there is none)
    float stateTime = 0;  // seconds into that state
    float time = 0;       // scene seconds, for idle breathing and effects
    float speed = 0;      // ground speed, metres a second
    float cycle = 0;      // gait phase in [0, 1), advanced by PoseTracker
    float distance = 0;   // metres travelled (a cart's wheels turn by it)
    bool locomotion = false;
};

enum class Gait { Stand, Walk, Canter, Gallop };

struct MeshKindInfo {
    const char* name;
    bool posed;
    glm::vec3 defaultColor;  // used when the renderer keeps the default material colour
};

// Every kind, in the order of the names list scenes use.
const std::vector<MeshKindInfo>& MeshKinds();
const MeshKindInfo* FindMeshKind(const std::string& name);
bool IsPosedKind(const std::string& name);

// Builds `kind` into `out` (cleared first); false for an unknown kind. `variant` picks one
// of a kind's looks (tree species, roof colour) and is ignored by kinds with one look.
bool BuildMeshKind(const std::string& kind, const Pose& pose, int variant, MeshData& out);
// How many looks a static kind has (1 for most).
int VariantCount(const std::string& kind);

// The gait a posed kind shows for a state and a speed, and the stride it covers in one cycle.
Gait GaitFor(const std::string& kind, const std::string& state, float speed);
float StrideLength(const std::string& kind, Gait gait);
// The speed a gait stands for when the object does not move (a horse walking on the spot).
float NominalSpeed(Gait gait);

// Keeps the motion of one posed object from frame to frame: smoothed speed, gait phase and
// distance. The renderer holds one per object.
class PoseTracker {
public:
    void Update(const std::string& kind, const std::string& state, glm::vec3 position, float dt);
    float speed() const { return speed_; }
    float cycle() const { return cycle_; }
    float distance() const { return distance_; }

private:
    bool started_ = false;
    glm::vec3 last_{0};
    float speed_ = 0, cycle_ = 0, distance_ = 0;
};

}  // namespace quill
