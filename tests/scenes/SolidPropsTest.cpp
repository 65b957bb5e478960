// The props a rider meets (posts, fences, houses, the stable, troughs, tree trunks) are solid in
// every shipped scene: each carries a solid box on the props' layer, inside what it draws and
// standing up from its foot, and the horses, the rider and the follow camera all stop at that layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLibrary.h"
#include "platform/kits/horse/FollowCamera.h"
#include "platform/kits/horse/HorseLocomotion.h"
#include "platform/kits/horse/RiderLocomotion.h"
#include "platform/media/Animator.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"
#include "scenes/ShippedScenesFixture.h"

namespace quill {
namespace {

constexpr unsigned kPropsBit = 1u << kPropsLayer;
// How far a solid box may stand out of the mesh's bounds, in the prop's own units.
constexpr float kSlack = 0.05f;
const std::set<std::string> kSolidKinds = {"signpost", "fence", "house", "stable", "trough", "tree"};

class SolidPropsTest : public ShippedScenesTest {};

// The solid box among the prop's children on the props' layer, or null.
const BoxCollider* SolidOf(const GameObject& prop) {
    for (GameObject* child : prop.children())
        if (child->layer() == kPropsLayer)
            if (auto* box = child->GetComponent<BoxCollider>(); box && !box->isTrigger()) return box;
    return nullptr;
}

TEST_F(SolidPropsTest, PropsARiderMeetsAreSolidAndEveryoneStopsAtThem) {
    int solid = 0;
    ForEachScene([&](const std::string& scene) {
        engine.ForEachObject([&](GameObject& o) {
            const auto* r = o.GetComponent<MeshRenderer>();
            // A prop that moves (the cage of the fights, which sinks as it opens) is a part of
            // its level's play, not of the still world.
            if (!r || !kSolidKinds.contains(r->shape) || o.GetComponent<Animator>()) return true;
            const std::string where = scene + ": " + PathOf(&o);
            const BoxCollider* box = SolidOf(o);
            EXPECT_NE(box, nullptr) << where << " is not solid";
            if (!box) return true;
            ++solid;
            const std::optional<Box> drawn = LocalBounds(*r);
            EXPECT_TRUE(drawn) << where << ": the " << r->shape << " draws nothing";
            // The child sits at its prop's origin, unturned and unscaled.
            const Transform& t = box->gameObject().transform();
            EXPECT_EQ(t.localPosition(), glm::vec3(0)) << where;
            EXPECT_EQ(t.localScale(), glm::vec3(1)) << where;
            if (!drawn) return true;
            const glm::vec3 lo = box->center() - box->size() * 0.5f, hi = box->center() + box->size() * 0.5f;
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(lo, drawn->min - kSlack)) &&
                        glm::all(glm::lessThanEqual(hi, drawn->max + kSlack)))
                << where << ": the solid box stands out of what the " << r->shape << " draws";
            EXPECT_LE(lo.y, 0.05f) << where << ": the solid box does not reach the ground";
            EXPECT_GE(hi.y, std::min(1.0f, drawn->max.y - kSlack)) << where << ": the solid box is too low";
            return true;
        });
        for (const auto* horse : engine.FindObjectsOfType<HorseLocomotion>(true))
            EXPECT_TRUE(unsigned(horse->blockMask) & kPropsBit) << scene << ": " << PathOf(&horse->gameObject());
        for (const auto* rider : engine.FindObjectsOfType<RiderLocomotion>(true))
            EXPECT_TRUE(unsigned(rider->blockMask) & kPropsBit) << scene << ": " << PathOf(&rider->gameObject());
        for (const auto* camera : engine.FindObjectsOfType<FollowCamera>(true))
            EXPECT_TRUE(unsigned(camera->solidMask) & kPropsBit) << scene << ": " << PathOf(&camera->gameObject());
    });
    EXPECT_GT(solid, 200);
}

}  // namespace
}  // namespace quill
