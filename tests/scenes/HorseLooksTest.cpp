// A horse bought in the shop is the horse ridden in every mode: each shipped scene dresses its
// four horse slots as the menu's showroom and shop swatches show them, slot by slot.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Platform.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Ui.h"
#include "scenes/ShippedScenesFixture.h"

namespace quill {
namespace {

constexpr int kSlots = 4;

std::string Text(glm::vec4 c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

class HorseLooksTest : public ShippedScenesTest {
protected:
    // The object at a path of names from a root of the loaded scene, or null.
    GameObject* At(const std::vector<std::string>& path) const {
        GameObject* o = engine.FindRoot(path.front());
        for (std::size_t i = 1; o && i < path.size(); ++i) o = o->FindChild(path[i]);
        return o;
    }

    template <typename Graphic>
    glm::vec4 ColourAt(const std::vector<std::string>& path) {
        GameObject* o = At(path);
        if (!o) {
            ADD_FAILURE() << engine.activeSceneName() << ": no object " << path.back();
            return glm::vec4(-1);
        }
        auto* g = o->GetComponent<Graphic>();
        if (!g) {
            ADD_FAILURE() << engine.activeSceneName() << ": " << path.back() << " draws nothing";
            return glm::vec4(-1);
        }
        return g->color;
    }
};

TEST_F(HorseLooksTest, EverySceneDressesEachSlotAsTheShopShowsIt) {
    engine.LoadScene("MainMenu");
    ASSERT_EQ(engine.activeSceneName(), "MainMenu");
    std::array<glm::vec4, kSlots> shop{};
    for (int k = 0; k < kSlots; ++k) {
        const std::string slot = "Horse" + std::to_string(k);
        shop[k] = ColourAt<MeshRenderer>({"Showroom", slot});
        for (const char* part : {"", "Swatch"}) {
            std::vector<std::string> path{"Canvas", "ShopPanel", "Horses", slot};
            if (*part) path.push_back(part);
            EXPECT_EQ(Text(ColourAt<Image>(path)), Text(shop[k])) << "the shop's " << slot << " " << part;
        }
    }
    // The four looks differ, or a slot could stand in for another unseen.
    for (int a = 0; a < kSlots; ++a)
        for (int b = a + 1; b < kSlots; ++b) EXPECT_NE(Text(shop[a]), Text(shop[b])) << a << " and " << b;

    for (const char* scene : {"MainScene", "FreeMode", "SurvivaCareScene"}) {
        engine.LoadScene(scene);
        ASSERT_EQ(engine.activeSceneName(), scene);
        for (int k = 0; k < kSlots; ++k)
            EXPECT_EQ(Text(ColourAt<MeshRenderer>({"Horse" + std::to_string(k)})), Text(shop[k]))
                << scene << " dresses slot " << k << " unlike the shop";
    }
}

}  // namespace
}  // namespace quill
