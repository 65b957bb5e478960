// A level's own road is laid as flat strips, one a stretch, with round patches at its bends;
// where two pieces overlap, one lies a little above the other, so the depth test never has to
// choose between two faces at one height (which shows as stepped dark lines from afar).
#include <gtest/gtest.h>

#include <cmath>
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

// The least height, in metres, between the tops of two overlapping pieces: well above what the
// depth buffer tells apart at the cut-scene cameras' distances.
constexpr float kStep = 0.005f;

struct Piece {
    const GameObject* object;
    Box local;
    float top;  // world height of its upper face
};

// Whether the footprints of two pieces (rectangles turned about the vertical) overlap by more
// than a hair: each seen in the other's frame, along both rectangles' sides.
bool Overlap(const Piece& a, const Piece& b) {
    const auto within = [](const Piece& p, const Piece& q) {
        const Box seen = Seen(p.local, q.object->transform().worldToLocal() * p.object->transform().localToWorld());
        const glm::vec3 hair = 0.01f / glm::max(glm::abs(q.object->transform().lossyScale()), glm::vec3(1e-3f));
        return seen.min.x + hair.x < q.local.max.x && q.local.min.x + hair.x < seen.max.x &&
               seen.min.z + hair.z < q.local.max.z && q.local.min.z + hair.z < seen.max.z;
    };
    return within(a, b) && within(b, a);
}

class RoadStripsTest : public ShippedScenesTest {};

TEST_F(RoadStripsTest, OverlappingPiecesOfARoadLieAtDifferentHeights) {
    int roads = 0, overlaps = 0;
    ForEachScene([&](const std::string& scene) {
        engine.ForEachObject([&](GameObject& road) {
            if (road.name() != "Roads") return true;
            ++roads;
            std::vector<Piece> pieces;
            for (int i = 0; i < road.childCount(); ++i) {
                const GameObject* o = road.GetChild(i);
                const auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
                const std::optional<Box> local = r ? LocalBounds(*r) : std::nullopt;
                if (!local) continue;
                pieces.push_back({o, *local, Seen(*local, o->transform().localToWorld()).max.y});
            }
            for (std::size_t i = 0; i < pieces.size(); ++i)
                for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                    if (!Overlap(pieces[i], pieces[j])) continue;
                    ++overlaps;
                    EXPECT_GE(std::abs(pieces[i].top - pieces[j].top), kStep)
                        << scene << ": " << PathOf(pieces[i].object) << " and " << PathOf(pieces[j].object)
                        << " overlap with their tops at "
                        << fmt::format("{:.3f} and {:.3f}", pieces[i].top, pieces[j].top) << " m";
                }
            return true;
        });
    });
    // Every taxi level lays its road, and its stretches meet end to end.
    EXPECT_GE(roads, 12);
    EXPECT_GE(overlaps, 12);
}

}  // namespace
}  // namespace quill
