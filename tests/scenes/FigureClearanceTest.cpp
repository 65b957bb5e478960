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
#include "scenes/ShippedScenesFixture.h"

namespace quill {
namespace {

// The gap, in metres, kept between a waiting figure and a prop's bounds on the ground.
constexpr float kGap = 0.3f;
// The minimap draws its icons on this layer; the 3D view never shows them.
constexpr int kMapLayer = 20;

std::string Text(const Box& b) {
    return fmt::format("x {:.2f}..{:.2f}, z {:.2f}..{:.2f}", b.min.x, b.max.x, b.min.z, b.max.z);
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

class FigureClearanceTest : public ShippedScenesTest {};

TEST_F(FigureClearanceTest, WaitingFiguresKeepClearOfEveryPropShownWithThem) {
    int figuresSeen = 0;
    ForEachScene([&](const std::string& scene) {
        struct Placed {
            const GameObject* object;
            Box local;  // in the object's own frame
        };
        std::vector<Placed> figures, props;
        engine.ForEachObject([&](GameObject& o) {
            const auto* r = o.GetComponent<MeshRenderer>();
            if (!r || o.layer() == kMapLayer) return true;
            const auto box = LocalBounds(*r);
            if (!box) return true;
            if (r->shape == "passenger") {
                if (!Seated(&o)) figures.push_back({&o, *box});
            } else if (const Box world = Seen(*box, o.transform().localToWorld());
                       !IsPosedKind(r->shape) && world.max.y - world.min.y > 0.2f) {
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
                // In the prop's own frame, so a turned signpost is measured along its boards; the
                // gap is in metres whatever the prop's scale.
                const Box fig =
                    Seen(f.local, p.object->transform().worldToLocal() * f.object->transform().localToWorld());
                const glm::vec3 scale = p.object->transform().lossyScale();
                const glm::vec3 gap = kGap / glm::max(glm::abs(scale), glm::vec3(1e-3f));
                const Box& prop = p.local;
                const bool apart = prop.min.y >= fig.max.y || prop.max.y <= fig.min.y ||
                                   prop.min.x - gap.x >= fig.max.x || prop.max.x + gap.x <= fig.min.x ||
                                   prop.min.z - gap.z >= fig.max.z || prop.max.z + gap.z <= fig.min.z;
                EXPECT_TRUE(apart) << scene << ": " << PathOf(f.object) << " stands within "
                                   << fmt::format("{:.1f}", kGap) << " m of " << PathOf(p.object)
                                   << " (in its frame the figure spans " << Text(fig) << ", the prop " << Text(prop)
                                   << ")";
            }
    });
    // Every taxi level and free-ride errand has its waiting and its arrived figure.
    EXPECT_GE(figuresSeen, 4 * 12);
}

}  // namespace
}  // namespace quill
