#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/kits/minimap/MiniMapCamera.h"
#include "platform/media/Camera.h"

namespace quill::test {
namespace {

class MiniMapKitTest : public EngineTest {
protected:
    MiniMapCamera& Map(std::vector<ObjectRef> targets) {
        GameObject& o = engine.CreateObject("MiniMap_Camera");
        o.AddComponent<Camera>();
        auto& map = o.AddComponent<MiniMapCamera>();
        map.targets = std::move(targets);
        map.halfExtent = 50;
        map.height = 50;
        return map;
    }
    MapMarker& Marker(glm::vec3 at) {
        GameObject& o = engine.CreateObject("Point");
        o.transform().SetPosition(at);
        auto& marker = o.AddComponent<MapMarker>();
        GameObject& icon = engine.CreateObject("Icon", &o);
        icon.SetLayer(20);
        marker.icon = ObjectRef(&icon);
        return marker;
    }
};

TEST_F(MiniMapKitTest, FollowsTheFirstShownTargetFromAbove) {
    GameObject& horse = engine.CreateObject("Horse");
    horse.transform().SetPosition({10, 0, 5});
    GameObject& rider = engine.CreateObject("Rider");
    rider.transform().SetPosition({-3, 0, 2});
    auto& map = Map({ObjectRef(&horse), ObjectRef(&rider)});
    Frames(1);
    EXPECT_EQ(map.Followed(), &horse);
    EXPECT_EQ(map.transform().position(), glm::vec3(10, 50, 5));
    EXPECT_GT(glm::dot(map.transform().forward(), glm::vec3(0, -1, 0)), 0.999f);
    EXPECT_NEAR(map.GetComponent<Camera>()->fieldOfView, 90, 1e-3f);
    horse.SetActive(false);
    Frames(1);
    EXPECT_EQ(map.transform().position(), glm::vec3(-3, 50, 2));
}

TEST_F(MiniMapKitTest, MarkersSitOnTheMapOrClampToItsEdge) {
    GameObject& horse = engine.CreateObject("Horse");
    Map({ObjectRef(&horse)});
    struct Case {
        glm::vec3 at;
        bool offScreen;
        glm::vec2 mapXZ;
        float size;
    };
    const Case cases[] = {
        {{10, 0, -20}, false, {10, -20}, 4},
        {{200, 0, 0}, true, {45, 0}, 3},
        {{-100, 0, 200}, true, {-22.5f, 45}, 3},
    };
    std::vector<MapMarker*> markers;
    for (const auto& c : cases) markers.push_back(&Marker(c.at));
    Frames(1);
    // What the map's camera (at height 50 over the horse at the origin, looking straight down)
    // sees of an icon: where it lands on the item's level, and how wide it looks there.
    auto seen = [](const GameObject& icon, float itemY) {
        const glm::vec3 at = icon.transform().position();
        const float k = (50 - itemY) / (50 - at.y);
        return std::pair(glm::vec2(at.x, at.z) * k, icon.transform().lossyScale().x * k);
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto p = markers[i]->Place();
        EXPECT_EQ(p.offScreen, cases[i].offScreen) << i;
        EXPECT_NEAR(p.position.x, cases[i].mapXZ.x, 1e-3f) << i;
        EXPECT_NEAR(p.position.z, cases[i].mapXZ.y, 1e-3f) << i;
        const auto [where, across] = seen(*markers[i]->icon, 0);
        EXPECT_NEAR(where.x, cases[i].mapXZ.x, 1e-3f) << i;
        EXPECT_NEAR(where.y, cases[i].mapXZ.y, 1e-3f) << i;
        EXPECT_NEAR(across, cases[i].size, 1e-4f) << i;
        // Drawn over the ground, so hills and trees never hide it.
        EXPECT_GT(markers[i]->icon->transform().position().y, 10) << i;
    }
    // A ring in the air shows where it is too, though the icon hangs at the same height.
    MapMarker& ring = Marker({8, 20, 6});
    Frames(1);
    const auto [ringAt, ringSize] = seen(*ring.icon, 20);
    EXPECT_NEAR(ringAt.x, 8, 1e-3f);
    EXPECT_NEAR(ringAt.y, 6, 1e-3f);
    EXPECT_NEAR(ringSize, 4, 1e-4f);
    // Under a scaled item the icon keeps its size on the map.
    markers[2]->transform().SetLocalScale({4, 4, 4});
    Frames(1);
    EXPECT_NEAR(seen(*markers[2]->icon, 0).second, 3, 1e-4f);
    markers[0]->size = 0;
    markers[1]->offScreenSize = 0;
    Frames(1);
    EXPECT_FALSE(markers[0]->icon->activeSelf());
    EXPECT_FALSE(markers[1]->icon->activeSelf());
    EXPECT_TRUE(markers[2]->icon->activeSelf());
    MiniMapCamera::instance->gameObject().SetActive(false);
    Frames(1);
    EXPECT_FALSE(markers[2]->icon->activeSelf()) << "no map shown, no icons";
}

}  // namespace
}  // namespace quill::test
