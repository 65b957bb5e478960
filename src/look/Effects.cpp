// Effects rebuilt every frame from the scene time: soap foam, water spray and splashes, sparkles.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "look/MeshParts.h"
#include "platform/media/MeshKinds.h"

namespace quill::look {
namespace {

void BuildEffect(const std::string& kind, const Pose& in, MeshData& m) {
    const float t = in.time;
    // Foam, water and sparkles read as bright even on their shaded side: painted brighter than
    // white, so the sun and shade leave them light.
    const Paint bright = Paint::Tinted(glm::vec3(kind == "sparkles" ? 1.5f : kind == "foam" ? 1.7f : 1.3f));
    if (kind == "foam") {
        // Soap foam: a cluster of white bubbles that breathe.
        for (int i = 0; i < 9; ++i) {
            const float a = Hash(i) * 2 * kPi, r = 0.18f * Hash(i + 30);
            const float s = 0.12f + 0.06f * Hash(i + 60) + 0.015f * std::sin(t * 3 + float(i));
            m.Ellipsoid(Place({std::cos(a) * r, 0.04f + 0.05f * Hash(i + 90), std::sin(a) * r}, {}, glm::vec3(s)),
                        bright, 6, 4);
        }
    } else if (kind == "spray" || kind == "splash") {
        // Water drops thrown up and falling back, on a loop.
        const bool spray = kind == "spray";
        const int n = spray ? 14 : 12;
        for (int i = 0; i < n; ++i) {
            const float phase = std::fmod(t * (spray ? 1.6f : 1.0f) + Hash(i), 1.0f);
            const float a = spray ? (Hash(i + 7) - 0.5f) * 0.6f : float(i) / float(n) * 2 * kPi;
            const float out = spray ? 0.2f + 1.3f * phase : 0.2f + 0.7f * phase;
            const float up = (spray ? 1.8f : 2.4f) * phase - 2.6f * phase * phase;
            const glm::vec3 at = spray ? glm::vec3(std::sin(a) * out, 0.3f + up, std::cos(a) * out)
                                       : glm::vec3(std::cos(a) * out, std::max(0.02f, up), std::sin(a) * out);
            m.Ellipsoid(Place(at, {}, glm::vec3(0.07f * (1.1f - phase * 0.5f))), bright, 5, 3);
        }
        if (!spray) m.Torus(Place({0, 0.03f, 0}, {90, 0, 0}), bright, 0.3f + std::fmod(t, 1.0f) * 0.6f, 0.04f, 14, 3);
    } else if (kind == "sparkles") {
        // Completion sparkles: little stars rising and turning.
        for (int i = 0; i < 16; ++i) {
            const float phase = std::fmod(t * 0.6f + Hash(i), 1.0f);
            const float a = Hash(i + 11) * 2 * kPi, r = 0.3f + 0.9f * Hash(i + 23);
            const glm::vec3 at(std::cos(a) * r, 0.2f + 2.2f * phase, std::sin(a) * r);
            const float s = 0.16f * std::sin(kPi * phase) + 0.01f;
            const Paint paint = Paint::Fixed(i % 3 == 0 ? glm::vec3(1.6f) : glm::vec3(1.6f, 1.35f, 0.5f));
            m.Prism(Place(at, {0, t * 180 + float(i) * 40, 45}), paint, {{-s, 0}, {0, -s}, {s, 0}, {0, s}}, s * 0.4f);
        }
    }
}

const bool kRegistered = [] {
    for (auto [name, color] :
         {std::pair{"foam", glm::vec3(1, 1, 1)}, std::pair{"spray", glm::vec3(0.75f, 0.88f, 1.0f)},
          std::pair{"splash", glm::vec3(0.7f, 0.85f, 1.0f)}, std::pair{"sparkles", glm::vec3(1.0f, 0.9f, 0.4f)}}) {
        const std::string kind = name;
        RegisterMeshKind(
            {.name = name, .posed = true, .defaultColor = color, .build = [kind](const Pose& pose, int, MeshData& m) {
                 BuildEffect(kind, pose, m);
             }});
    }
    return true;
}();

}  // namespace
}  // namespace quill::look
