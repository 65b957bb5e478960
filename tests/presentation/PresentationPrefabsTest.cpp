// The ready-made presentation objects of scenes/prefabs as a scene places them: what the
// turntable draws is what takes the press, and the typing text draws wherever it is placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/SceneLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "presentation/PresentationFixture.h"

namespace quill::presentation_test {
namespace {

class PresentationPrefabsTest : public PresentationTest {
protected:
    PresentationPrefabsTest() { EXPECT_TRUE(engine.scenes().SetDirectory(QUILL_SOURCE_SCENES)); }

    GameObject& Spawn(const std::string& prefab) {
        GameObject* root = engine.SpawnPrefab(prefab);
        EXPECT_NE(root, nullptr) << prefab;
        return *root;
    }
};

struct Box {
    glm::vec3 min{1e9f}, max{-1e9f};
};

// The world-space bounds of every box the object's subtree draws (each a unit cube in its
// object's space).
Box DrawnBounds(GameObject& root) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    Box box;
    for (auto* r : renderers) {
        EXPECT_EQ(r->shape, "box");
        const glm::mat4 m = r->transform().localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const glm::vec3 world = glm::vec3(m * glm::vec4(local, 1));
            box.min = glm::min(box.min, world);
            box.max = glm::max(box.max, world);
        }
    }
    return box;
}

// Rays along the view direction through points just inside and just outside each face of the
// drawn box: each inside one presses the turntable, no outside one does.
TEST_F(PresentationPrefabsTest, TurntableTakesPressesExactlyOnTheBoxItDraws) {
    GameObject& turntable = Spawn("ShowroomTurntable");
    Frames(1);
    const Box drawn = DrawnBounds(turntable);
    const glm::vec3 mid = (drawn.min + drawn.max) * 0.5f;
    constexpr float kIn = 0.02f;
    struct Probe {
        const char* where;
        glm::vec2 at;  // x, y of a ray travelling along +z
        bool hits;
    };
    const std::vector<Probe> probes{
        {"middle", {mid.x, mid.y}, true},
        {"just under the top", {mid.x, drawn.max.y - kIn}, true},
        {"just above the top", {mid.x, drawn.max.y + kIn}, false},
        {"just over the bottom", {mid.x, drawn.min.y + kIn}, true},
        {"just below the bottom", {mid.x, drawn.min.y - kIn}, false},
        {"inside the left side", {drawn.min.x + kIn, mid.y}, true},
        {"beside the left side", {drawn.min.x - kIn, mid.y}, false},
        {"inside the right side", {drawn.max.x - kIn, mid.y}, true},
        {"beside the right side", {drawn.max.x + kIn, mid.y}, false},
    };
    for (const Probe& p : probes) {
        RaycastHit hit;
        const bool hits = engine.physics().Raycast(Ray{{p.at.x, p.at.y, drawn.min.z - 10}, {0, 0, 1}}, hit) &&
                          hit.collider && &hit.collider->gameObject() == &turntable;
        EXPECT_EQ(hits, p.hits) << p.where;
        if (hits) {
            EXPECT_NEAR(hit.point.z, drawn.min.z, 1e-3) << p.where << ": the press lands on the drawn face";
        }
    }
}

// Placed as a root of a scene, or inside a scene's canvas, the text is drawn in its anchored
// strip along the bottom of the screen.
TEST_F(PresentationPrefabsTest, TypingTextDrawsAsARootAndInsideACanvas) {
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (GameObject* parent : {static_cast<GameObject*>(nullptr), &canvas}) {
        SCOPED_TRACE(parent ? "inside a canvas" : "as a root");
        GameObject* root = engine.SpawnPrefab("TypingText", parent);
        ASSERT_NE(root, nullptr);
        Text* label = root->GetComponentInChildren<Text>();
        ASSERT_NE(label, nullptr);
        const auto list = engine.ui().DrawList();
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](auto& d) { return d.graphic == label; }));
        const Rect r = label->GetComponent<RectTransform>()->ScreenRect({1280, 720});
        EXPECT_NEAR(r.min.x, 128, 0.5);
        EXPECT_NEAR(r.min.y, 72, 0.5);
        EXPECT_NEAR(r.size.x, 1024, 0.5);
        EXPECT_NEAR(r.size.y, 144, 0.5);
        engine.Destroy(*root);
        Frames(1);
    }
}

}  // namespace
}  // namespace quill::presentation_test
