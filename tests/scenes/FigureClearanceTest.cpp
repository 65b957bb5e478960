// Figures that stand and wait (a passenger at a pick-up, one set down at a drop-off) keep clear
// of every solid prop shown with them: no signpost board, pole, fence, house or tree stands in
// them, in any shipped scene and level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLibrary.h"
#include "platform/media/MeshData.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {
namespace {

// The gap, in metres, kept between a waiting figure and a prop's bounds on the ground.
constexpr float kGap = 0.3f;
// The minimap draws its icons on this layer; the 3D view never shows them.
constexpr int kMapLayer = 20;

struct Box {
    glm::vec3 min{0}, max{0};
};

// The world bounds of what the object's renderer draws, or nothing for a kind with no mesh.
std::optional<Box> WorldBounds(const GameObject& o, const MeshRenderer& r) {
    MeshData mesh;
    if (!BuildMeshKind(r.shape, Pose{}, 0, mesh) || mesh.vertices.empty()) return std::nullopt;
    const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    const glm::mat4 m = o.transform().localToWorld();
    Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

bool Under(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool Seated(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->name() == "Seats") return true;
    return false;
}

// The levels of a scene are children of its root "Levels", and only one is shown at a time:
// the level an object belongs to, or null for what every level shows.
const GameObject* LevelOf(const GameObject* o) {
    for (; o && o->parent(); o = o->parent())
        if (!o->parent()->parent() && o->parent()->name() == "Levels") return o;
    return nullptr;
}

class FigureClearanceTest : public ::testing::Test {
protected:
    FigureClearanceTest() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        EXPECT_TRUE(engine.scenes().SetDirectory(QUILL_SOURCE_SCENES));
    }

    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Platform platform;
    Engine engine{platform};
};

TEST_F(FigureClearanceTest, WaitingFiguresKeepClearOfEveryPropShownWithThem) {
    int figuresSeen = 0;
    for (const std::string& scene : engine.scenes().SceneList()) {
        engine.LoadScene(scene);
        ASSERT_EQ(engine.activeSceneName(), scene);
        struct Placed {
            const GameObject* object;
            Box box;
        };
        std::vector<Placed> figures, props;
        engine.ForEachObject([&](GameObject& o) {
            const auto* r = o.GetComponent<MeshRenderer>();
            if (!r || o.layer() == kMapLayer) return true;
            const auto box = WorldBounds(o, *r);
            if (!box) return true;
            if (r->shape == "passenger") {
                if (!Seated(&o)) figures.push_back({&o, *box});
            } else if (!IsPosedKind(r->shape) && box->max.y - box->min.y > 0.2f) {
                // Flat pieces (roads, the patches at their bends, the arrows on them) are walked on.
                props.push_back({&o, *box});
            }
            return true;
        });
        figuresSeen += int(figures.size());
        for (const Placed& f : figures)
            for (const Placed& p : props) {
                if (Under(p.object, f.object)) continue;
                const GameObject *a = LevelOf(f.object), *b = LevelOf(p.object);
                if (a && b && a != b) continue;
                const bool apart = p.box.min.y >= f.box.max.y || p.box.max.y <= f.box.min.y ||
                                   p.box.min.x - kGap >= f.box.max.x || p.box.max.x + kGap <= f.box.min.x ||
                                   p.box.min.z - kGap >= f.box.max.z || p.box.max.z + kGap <= f.box.min.z;
                EXPECT_TRUE(apart) << scene << ": " << PathOf(f.object)
                                   << fmt::format(" (x {:.2f}..{:.2f}, z {:.2f}..{:.2f})", f.box.min.x, f.box.max.x,
                                                  f.box.min.z, f.box.max.z)
                                   << " stands within " << kGap << " m of " << PathOf(p.object)
                                   << fmt::format(" (x {:.2f}..{:.2f}, z {:.2f}..{:.2f})", p.box.min.x, p.box.max.x,
                                                  p.box.min.z, p.box.max.z);
            }
    }
    // Every taxi level and free-ride errand has its waiting and its arrived figure.
    EXPECT_GE(figuresSeen, 4 * 12);
}

}  // namespace
}  // namespace quill
