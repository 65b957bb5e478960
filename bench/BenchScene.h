#pragma once
// The 2,000-object scene the load benchmarks read, and the component it carries. Included by
// one source file per program, since the component registers itself.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handles.h"
#include "platform/core/TypeBuilder.h"

namespace quill {

// A component with the field kinds scenes carry most: numbers, a text and a reference that
// the loader resolves after the whole tree is built.
class BenchLinked : public Component {
public:
    float weight = 0;
    std::string label;
    ObjectRef neighbour;
    static void Declare(TypeBuilder<BenchLinked>& d) {
        d.Field("weight", &BenchLinked::weight)
            .Field("label", &BenchLinked::label)
            .Field("neighbour", &BenchLinked::neighbour);
    }
};
QUILL_COMPONENT(BenchLinked)

namespace bench {

constexpr int kGroups = 200;
constexpr int kChildrenPerGroup = 9;  // 200 roots + 1,800 children = 2,000 objects
constexpr int kSceneObjects = kGroups * (kChildrenPerGroup + 1);

// A scene of 2,000 objects: groups of a root and its children, each with a renderer, every
// other one with a collider and every one with a component referring to a sibling.
inline void WriteScene(const std::filesystem::path& file) {
    nlohmann::json objects = nlohmann::json::array();
    for (int g = 0; g < kGroups; ++g) {
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < kChildrenPerGroup; ++c) {
            nlohmann::json components = nlohmann::json::array();
            components.push_back({{"type", "MeshRenderer"}, {"shape", "sphere"}, {"color", {0.2, 0.4, 0.6, 1}}});
            if (c % 2 == 0) components.push_back({{"type", "BoxCollider"}, {"size", {1, 2, 1}}});
            components.push_back({{"type", "BenchLinked"},
                                  {"weight", c * 0.5},
                                  {"label", "item"},
                                  {"neighbour", "../Item" + std::to_string((c + 1) % kChildrenPerGroup)}});
            children.push_back({{"name", "Item" + std::to_string(c)},
                                {"position", {c, 0, 0}},
                                {"rotation", {0, c * 10, 0}},
                                {"components", components}});
        }
        objects.push_back({{"name", "Group" + std::to_string(g)},
                           {"tag", "Untagged"},
                           {"position", {g, 0, 5}},
                           {"components", nlohmann::json::array({{{"type", "BenchLinked"}, {"neighbour", "Item0"}}})},
                           {"children", children}});
    }
    std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump(1);
}

}  // namespace bench
}  // namespace quill
