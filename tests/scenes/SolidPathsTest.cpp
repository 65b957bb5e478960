// Nothing solid stands where a rider has to go: every level's road, widened on each side by what
// a cart hitched behind the horse sweeps at the bends, is clear of solid props (a pick-up's own
// post aside: it stands inside its trigger, so a horse halted by it has arrived, and it goes with
// the pick-up), and no horse, rider or start point stands within a horse's length of one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "scenes/ShippedScenesFixture.h"
#include "taxi/Pickup.h"

namespace quill {
namespace {

// How far past a road's edge a ridden horse or its cart may reach, in metres.
constexpr float kRoadMargin = 1.5f;
// A horse's half length: a horse standing closer than this to a solid is inside it.
constexpr float kHorseReach = 1.3f;

// The level an object belongs to (a child of Levels or Errands), or null for the shared world.
const GameObject* LevelOf(const GameObject* o) {
    for (; o && o->parent(); o = o->parent())
        if (o->parent()->name() == "Levels" || o->parent()->name() == "Errands") return o;
    return nullptr;
}

// Whether two objects can be in play at once: only one level is.
bool TogetherInPlay(const GameObject& a, const GameObject& b) {
    const GameObject* la = LevelOf(&a);
    const GameObject* lb = LevelOf(&b);
    return !la || !lb || la == lb;
}

// Bounds in an object's own frame placed in the world, grown by `grow` on every side.
OrientedBox WorldBounds(const GameObject& o, const Box& local, glm::vec3 grow) {
    const glm::mat4 m = o.transform().localToWorld();
    OrientedBox box;
    box.center = glm::vec3(m * glm::vec4((local.min + local.max) * 0.5f, 1));
    for (int k = 0; k < 3; ++k) {
        const glm::vec3 column(m[k]);
        const float length = glm::length(column);
        if (length > 1e-9f) box.axis[k] = column / length;
        box.half[k] = (local.max[k] - local.min[k]) * 0.5f * length + grow[k];
    }
    return box;
}

class SolidPathsTest : public ShippedScenesTest {
protected:
    // The solid boxes of the props in the loaded scene, inactive levels' included.
    std::vector<const BoxCollider*> Solids() const {
        std::vector<const BoxCollider*> solids;
        engine.ForEachObject([&](GameObject& o) {
            if (const auto* box = o.GetComponent<BoxCollider>(); box && o.layer() == kPropsLayer && !box->isTrigger())
                solids.push_back(box);
            return true;
        });
        return solids;
    }
};

TEST_F(SolidPathsTest, RoadsAreClearOfSolidProps) {
    int pieces = 0;
    ForEachScene([&](const std::string& scene) {
        const std::vector<const BoxCollider*> solids = Solids();
        engine.ForEachObject([&](GameObject& road) {
            if (road.name() != "Roads") return true;
            for (int i = 0; i < road.childCount(); ++i) {
                const GameObject* piece = road.GetChild(i);
                const auto* r = piece ? piece->GetComponent<MeshRenderer>() : nullptr;
                const std::optional<Box> local = r ? LocalBounds(*r) : std::nullopt;
                if (!local) continue;
                ++pieces;
                // Up to a rider's head over the road.
                const OrientedBox way = WorldBounds(*piece, *local, {kRoadMargin, 1.5f, kRoadMargin});
                for (const BoxCollider* solid : solids) {
                    const GameObject& prop = *solid->gameObject().parent();
                    if (!TogetherInPlay(prop, *piece) || prop.GetComponent<Pickup>()) continue;
                    EXPECT_FALSE(solid->WorldBox().Overlaps(way))
                        << scene << ": " << PathOf(&prop) << " stands on " << PathOf(piece);
                }
            }
            return true;
        });
    });
    EXPECT_GE(pieces, 48);
}

TEST_F(SolidPathsTest, RidersAndStartPointsStandClearOfSolidProps) {
    int starts = 0;
    ForEachScene([&](const std::string& scene) {
        const std::vector<const BoxCollider*> solids = Solids();
        engine.ForEachObject([&](GameObject& o) {
            if (!o.GetComponent<HorseLocomotion>() && !o.GetComponent<RiderLocomotion>() &&
                o.name().find("Start") == std::string::npos)
                return true;
            ++starts;
            OrientedBox stand;
            stand.center = o.transform().position() + glm::vec3(0, 1, 0);
            stand.half = glm::vec3(kHorseReach, 1, kHorseReach);
            for (const BoxCollider* solid : solids) {
                if (!TogetherInPlay(solid->gameObject(), o)) continue;
                EXPECT_FALSE(solid->WorldBox().Overlaps(stand))
                    << scene << ": " << PathOf(&o) << " stands against " << PathOf(solid->gameObject().parent());
            }
            return true;
        });
    });
    EXPECT_GE(starts, 10);
}

}  // namespace
}  // namespace quill
