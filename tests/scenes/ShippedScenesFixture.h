#pragma once
// An engine that loads the scenes the game ships, straight from the source tree, on an
// in-memory store and with its log kept quiet; and the bounds of what their objects draw.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneLibrary.h"
#include "platform/media/MeshData.h"
#include "platform/media/MeshKinds.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"

namespace quill {

// The layer the solid props' colliders sit on, which horses, riders and the follow camera stop at.
inline constexpr int kPropsLayer = 9;

struct Box {
    glm::vec3 min{0}, max{0};
};

// The bounds of what the renderer draws, in its object's own frame, or nothing for a kind with
// no mesh.
inline std::optional<Box> LocalBounds(const MeshRenderer& r) {
    MeshData mesh;
    if (!BuildMeshKind(r.shape, Pose{}, 0, mesh) || mesh.vertices.empty()) return std::nullopt;
    return Box{mesh.boundsMin(), mesh.boundsMax()};
}

// The box round `box` once mapped by `m`.
inline Box Seen(const Box& box, const glm::mat4& m) {
    Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y,
                               k & 4 ? box.max.z : box.min.z);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

class ShippedScenesTest : public ::testing::Test {
protected:
    ShippedScenesTest() {
        platform.prefs = store.get();
        platform.logSink = [](const std::string&) {};
        EXPECT_TRUE(engine.scenes().SetDirectory(QUILL_SOURCE_SCENES));
    }

    // Loads each shipped scene in turn and hands its name to `visit` once it is the active one.
    template <class Visit>
    void ForEachScene(Visit&& visit) {
        for (const std::string& scene : engine.scenes().SceneList()) {
            engine.LoadScene(scene);
            ASSERT_EQ(engine.activeSceneName(), scene);
            visit(scene);
        }
    }

    std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory();
    Platform platform;
    Engine engine{platform};
};

}  // namespace quill
