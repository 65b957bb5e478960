#include "app/player/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Terrain.h"
#include "platform/physics/PhysicsWorld.h"

namespace quill {
namespace {

// A colour picture of `pixels` with a depth buffer, as a framebuffer left bound; false when the
// driver cannot draw into it (the names are made all the same, for the caller to release).
bool MakeDrawTarget(glm::ivec2 pixels, GLint filter, GLuint& texture, GLuint& depth, GLuint& framebuffer) {
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.x, pixels.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenRenderbuffers(1, &depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    gl::GenFramebuffers(1, &framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Shared by the plain and the textured program. The attribute locations must match those set in
// Upload. The alpha of a vertex colour is not opacity but the weight of the material tint: at 0
// the vertex keeps its own colour, at 1 it is multiplied fully by uColor. Opacity comes from
// uColor.a alone.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uLight;
uniform vec2 uUvOffset;
uniform vec3 uFog;       // start, end, strength
uniform vec3 uForward;   // the camera's view direction
uniform float uUnlit;
out vec4 vColor;
out vec2 vUv;
out float vFog;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 n = normalize(uNormal * aNormal);
    vec3 toEye = uEye - world;
    // Lit from the side that faces the eye: planes are seen from both faces.
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 base = aColor.rgb * mix(vec3(1.0), uColor.rgb, aColor.a);
    float sun = max(dot(n, uLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = vec3(0.40, 0.42, 0.48) * sky + vec3(0.22, 0.20, 0.16) * (1.0 - sky) + vec3(0.78, 0.74, 0.64) * sun;
    vec3 lit = mix(base * light, base, uUnlit);
    // Fog by depth along the view, which interpolates exactly across large triangles (a
    // ground plane reaching past the far clip); it is clamped and eased per pixel.
    vFog = (dot(world - uEye, uForward) - uFog.x) / max(uFog.y - uFog.x, 0.001) * uFog.z;
    vColor = vec4(lit, uColor.a);
    vUv = aUv + uUvOffset;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float f = clamp(vFog, 0.0, 1.0);
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUv) * vColor;
#else
    vec4 c = vColor;
#endif
    fragColor = vec4(mix(c.rgb, uFogColor, f * f * (3.0 - 2.0 * f)), c.a);
}
)";

// Positions are already in clip space, so no matrix is applied. Locations 0 and 2 are the position
// and colour of the common vertex layout, which lets the sky strip go through Upload like other
// meshes.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    // Just short of the far plane: drawn last, it fills only what nothing else covers.
    gl_Position = vec4(aPosition.xy, 0.99999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The smaller picture of the full-screen views stretched over the drawable: one triangle larger
// than the screen, no vertex buffer, and a fragment shader that only fetches, which a software
// renderer fills about as fast as it copies.
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shared by the stretch and the map picture programs: a plain fetch of the picture.
const char* const kFetchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// A map picture shown through its view: a plain fetch, where the scene's textured program would
// light, tint and fog every pixel to the same colour. Its depth is the far plane's, so drawing
// it over the whole view also clears the view's depth.
const char* const kPictureVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMvp * vec4(aPosition, 1.0);
    gl_Position.z = gl_Position.w;
}
)";

constexpr int kMapLayer = 20;
// Pixels across below which a creature seen from above is not drawn.
constexpr float kSmallestSeen = 3;
// Terrain chunks whose nearest point lies farther than this are drawn in less detail.
constexpr float kFarGround = 80;
// The light picture draws the main view this much less far (its fog closes in with it).
constexpr float kLightDrawDistance = 0.6f;
// Still objects merge into patches this wide: each patch is a draw call, and a software renderer
// pays more for a draw than for the triangles a wider patch sends past the view's edge.
constexpr float kCell = 96.0f;
constexpr int kTerrainChunkCells = 16;
// How much of a ground's making a frame does (see AdvanceTerrains).
constexpr int kTerrainStepsPerFrame = 2;
constexpr std::size_t kUploadBytesPerFrame = std::size_t(6) << 20;
// The vertices of merged patches a frame builds (at least one patch).
constexpr std::size_t kPatchVerticesPerFrame = 40000;
const glm::vec4 kDefaultColor{0.8f, 0.8f, 0.8f, 1};

// Packs the index into the high half and the generation into the low half, so two components that
// share an index but differ in generation get separate cache entries.
std::uint64_t KeyOf(const Component& c) {
    return (std::uint64_t(c.id().index) << 32) | std::uint64_t(c.id().generation);
}

// Packs cell and layer into one number. For x = 100 and z = -10 the cells are 2 and -1, stored as
// 100002 and 99999. The offset keeps both parts positive within 100000 cells of the origin, so
// keys there do not collide and cannot equal the -1 that marks an unbatched object. The factor 32
// leaves room for layers 0 to 31.
std::int64_t CellKey(glm::vec3 p, int layer) {
    const std::int64_t cx = std::int64_t(std::floor(p.x / kCell)) + 100000;
    const std::int64_t cz = std::int64_t(std::floor(p.z / kCell)) + 100000;
    return (cx * 200000 + cz) * 32 + layer;
}

// The six planes of a view volume in world space, normals pointing inwards. Both tests may accept
// something just outside a corner of the volume, but they do not reject what is inside it.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        // GLM stores columns, so the rows are gathered by hand. A point is inside when -w <= x, y,
        // z <= w in clip space; the left side, x + w >= 0, is therefore the plane r3 + r0, and the
        // other five follow the same way.
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // With unit normals the plane equation gives a distance in world units, which the sphere
        // test needs to compare against a radius.
        for (auto& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-9f);
    }
    bool Sees(glm::vec3 c, float r) const {
        for (auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
    bool Sees(glm::vec3 lo, glm::vec3 hi) const {
        for (auto& p : planes) {
            // The corner of the box farthest along the plane's normal. If even that one lies
            // behind the plane, the whole box does, so one corner per plane is enough.
            const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }
};

// The layers a camera shows: its culling mask, except that map markers stay out of a main
// camera whose mask is left at its default (everything).
unsigned CullingMask(Camera& cam) {
    const unsigned mask = unsigned(cam.cullingMask);
    // An untouched mask has its 32 bits set. Clearing bit 20 hides the markers, while a main
    // camera with a mask set by hand keeps exactly what it asks for.
    return mask == ~0u && cam.gameObject().CompareTag("MainCamera") ? ~(1u << kMapLayer) : mask;
}

// A camera covering only part of the screen (the minimap) gets a dark frame this wide round it.
constexpr int kInsetBorder = 3;
bool IsInset(const Camera& cam) { return cam.rect.z < 0.999f || cam.rect.w < 0.999f; }

// Where the main camera (else the first) stands: the ground near it is made first.
glm::vec3 ViewerOf(const std::vector<Camera*>& cameras) {
    for (Camera* c : cameras)
        if (c->gameObject().CompareTag("MainCamera")) return c->transform().position();
    return cameras.empty() ? glm::vec3(0) : cameras.front()->transform().position();
}

// The range check comes first because shifting by a negative amount or by 32 or more is undefined.
bool Shows(unsigned mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << unsigned(layer))); }

// Looks at the object itself and then up to three ancestors, so a mesh nested under an animated
// root still finds its animator. A disabled one is passed over and the search goes on upwards;
// null means the creature takes a default pose.
const Animator* AnimatorFor(const GameObject& o) {
    int depth = 0;
    for (const GameObject* p = &o; p && depth < 4; p = p->parent(), ++depth)
        if (auto* a = p->GetComponent<Animator>(); a && a->enabled()) return a;
    return nullptr;
}

// Appends `from` placed by `model`, its vertex colours baked with the material colour, so
// the merged buffer needs no per-object uniforms.
void AppendBaked(MeshData& to, const MeshData& from, const glm::mat4& model, glm::vec4 color) {
    const std::size_t first = to.vertices.size();
    to.Append(from, model);
    for (std::size_t i = first; i < to.vertices.size(); ++i) {
        glm::vec4& c = to.vertices[i].color;
        // Does on the CPU the tint the vertex shader would do: with weight 0.5 and a material
        // channel of 0.2 the factor is 0.6. The weight is then set to 0 so that the shader does
        // not tint the merged vertex a second time. It has to use the old c.a, which the
        // right-hand side reads before the assignment.
        c = glm::vec4(glm::vec3(c) * glm::mix(glm::vec3(1), glm::vec3(color), c.a), 0);
    }
}

// Whether every edge of the mesh is met by exactly as many faces running it one way as the
// other (vertices compared by place): a closed surface, whose faces turned away from the eye
// always lie behind faces turned towards it.
bool IsClosed(const MeshData& mesh) {
    if (mesh.indices.empty()) return false;
    std::map<std::array<std::int64_t, 3>, std::uint32_t> places;
    std::vector<std::uint32_t> place(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3 p = mesh.vertices[i].position * 1e4f;
        const std::array<std::int64_t, 3> key{std::llround(p.x), std::llround(p.y), std::llround(p.z)};
        place[i] = places.emplace(key, std::uint32_t(places.size())).first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = place[mesh.indices[i + std::size_t(e)]];
            const std::uint32_t b = place[mesh.indices[i + std::size_t((e + 1) % 3)]];
            if (a == b) continue;
            // One count per undirected edge: up for a → b, down for b → a.
            edges[{std::min(a, b), std::max(a, b)}] += a < b ? 1 : -1;
        }
    return std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 0; });
}

// AppendBaked for the faces of `from` placed by `model` that turn towards `eye` (counter-
// clockwise seen from it); `remap` is scratch. For a closed mesh drawn opaque these are all that
// shows, at about half the vertices and triangles.
void AppendFacing(MeshData& to, const MeshData& from, const glm::mat4& model, glm::vec4 color, glm::vec3 eye,
                  std::vector<std::int64_t>& remap) {
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool flip = glm::determinant(glm::mat3(model)) < 0;
    remap.assign(from.vertices.size(), -1);
    auto placed = [&](std::uint32_t i) { return glm::vec3(model * glm::vec4(from.vertices[i].position, 1)); };
    for (std::size_t i = 0; i + 2 < from.indices.size(); i += 3) {
        const std::uint32_t ia = from.indices[i], ib = from.indices[i + (flip ? 2 : 1)],
                            ic = from.indices[i + (flip ? 1 : 2)];
        const glm::vec3 a = placed(ia), b = placed(ib), c = placed(ic);
        if (glm::dot(glm::cross(b - a, c - a), eye - a) <= 0) continue;
        for (std::uint32_t v : {ia, ib, ic}) {
            if (remap[v] < 0) {
                remap[v] = std::int64_t(to.vertices.size());
                MeshVertex w = from.vertices[v];
                w.position = v == ia ? a : v == ib ? b : c;
                w.normal = glm::normalize(nm * w.normal);
                w.color = glm::vec4(glm::vec3(w.color) * glm::mix(glm::vec3(1), glm::vec3(color), w.color.a), 0);
                to.vertices.push_back(w);
            }
            to.indices.push_back(std::uint32_t(remap[v]));
        }
    }
}

// A creature's shadow placed by `m` (its unit circle on the ground): the ring between the unit
// circle and the core goes to `ring`, the core disc to `core`. Each pixel is blended once,
// with the shade that two and four layers of the shadow's colour used to add up to.
constexpr float kShadowCore = 0.62f;
// How far below a creature its shadow may lie; lower than this it has none.
constexpr float kShadowDrop = 12;
constexpr int kShadowSides = 14;
void AppendShadow(MeshData& ring, MeshData& core, const glm::mat4& m) {
    const glm::vec4 color(1, 1, 1, 1);
    const glm::vec3 up(0, 1, 0);
    auto rim = [&](int i, float r) {
        const float a = float(i % kShadowSides) / float(kShadowSides) * 6.2831853f;
        return glm::vec3(m * glm::vec4(std::cos(a) * r, 0, -std::sin(a) * r, 1));
    };
    const auto r0 = std::uint32_t(ring.vertices.size());
    for (int i = 0; i < kShadowSides; ++i) {
        ring.vertices.push_back({rim(i, 1), up, color, {0, 0}});
        ring.vertices.push_back({rim(i, kShadowCore), up, color, {0, 0}});
    }
    const auto c0 = std::uint32_t(core.vertices.size());
    core.vertices.push_back({glm::vec3(m[3]), up, color, {0, 0}});
    for (int i = 0; i < kShadowSides; ++i) core.vertices.push_back({rim(i, kShadowCore), up, color, {0, 0}});
    for (int i = 0; i < kShadowSides; ++i) {
        const auto j = std::uint32_t((i + 1) % kShadowSides), k = std::uint32_t(i);
        ring.indices.insert(ring.indices.end(),
                            {r0 + 2 * k, r0 + 2 * j, r0 + 2 * j + 1, r0 + 2 * k, r0 + 2 * j + 1, r0 + 2 * k + 1});
        core.indices.insert(core.indices.end(), {c0, c0 + 1 + k, c0 + 1 + j});
    }
}

// Radius in world units before the object's scale is applied. A kind not listed gets 0, which
// BuildPosed takes as no shadow.
float ShadowRadius(const std::string& kind) {
    if (kind == "horse") return 1.0f;
    if (kind == "cart") return 1.3f;
    if (kind == "stag") return 0.8f;
    if (kind == "wolf" || kind == "boar") return 0.6f;
    if (kind == "rider" || kind == "passenger") return 0.38f;
    return 0;
}

}  // namespace

SceneRenderer::SceneRenderer(TextureLibrary& textures) : textures_(textures) {
    for (int i = 0; i < 2; ++i) {
        Program& p = programs_[i];
        const Expected<GLuint> built = gl::BuildProgram(kVertex, kFragment, i ? "#define TEXTURED 1\n" : "");
        if (!built) {
            std::cerr << "the scene shader does not build: " << built.error().ToString() << "\n";
            return;
        }
        p.id = *built;
        p.uMvp = gl::GetUniformLocation(p.id, "uMvp");
        p.uModel = gl::GetUniformLocation(p.id, "uModel");
        p.uNormal = gl::GetUniformLocation(p.id, "uNormal");
        p.uColor = gl::GetUniformLocation(p.id, "uColor");
        p.uEye = gl::GetUniformLocation(p.id, "uEye");
        p.uLight = gl::GetUniformLocation(p.id, "uLight");
        p.uUvOffset = gl::GetUniformLocation(p.id, "uUvOffset");
        p.uTexture = gl::GetUniformLocation(p.id, "uTexture");
        p.uFog = gl::GetUniformLocation(p.id, "uFog");
        p.uFogColor = gl::GetUniformLocation(p.id, "uFogColor");
        p.uUnlit = gl::GetUniformLocation(p.id, "uUnlit");
        p.uForward = gl::GetUniformLocation(p.id, "uForward");
    }
    const Expected<GLuint> sky = gl::BuildProgram(kSkyVertex, kSkyFragment);
    if (!sky) {
        std::cerr << "the sky shader does not build: " << sky.error().ToString() << "\n";
        programs_[0].id = 0;
        return;
    }
    skyProgram_ = *sky;
    const Expected<GLuint> stretch = gl::BuildProgram(kStretchVertex, kFetchFragment);
    if (!stretch)
        std::cerr << "the stretch shader does not build: " << stretch.error().ToString() << "\n";
    else
        stretchProgram_ = *stretch;
    if (const Expected<GLuint> picture = gl::BuildProgram(kPictureVertex, kFetchFragment); !picture) {
        std::cerr << "the map picture shader does not build: " << picture.error().ToString() << "\n";
    } else {
        pictureProgram_ = *picture;
        pictureMvp_ = gl::GetUniformLocation(pictureProgram_, "uMvp");
    }
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, slots] : kinds_)
        for (KindSlot& slot : slots)
            if (slot.mesh) Release(slot.mesh->gpu);
    for (auto& [key, b] : batches_) Release(b.gpu);
    for (auto& [key, t] : terrains_) ReleaseChunks(t.chunks), ReleaseChunks(t.uploaded);
    for (auto& [key, m] : maps_) ReleaseMap(m);
    Release(posed_);
    Release(shadows_);
    Release(markers_);
    Release(sky_);
    for (auto& p : programs_)
        if (p.id) gl::DeleteProgram(p.id);
    if (skyProgram_) gl::DeleteProgram(skyProgram_);
    if (stretchProgram_) gl::DeleteProgram(stretchProgram_);
    if (pictureProgram_) gl::DeleteProgram(pictureProgram_);
    ReleaseSmallView();
}

bool SceneRenderer::BindSmallView(glm::ivec2 pixels) {
    if (small_.unusable || !stretchProgram_) return false;
    if (small_.framebuffer && small_.pixels == pixels) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, small_.framebuffer);
        return true;
    }
    ReleaseSmallView();
    small_.pixels = pixels;
    // Nearest: on a software renderer the stretch costs less than with linear filtering.
    const bool complete = MakeDrawTarget(pixels, GL_NEAREST, small_.texture, small_.depth, small_.framebuffer);
    gl::GenVertexArrays(1, &small_.vao);
    if (!complete) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        ReleaseSmallView();
        small_.unusable = true;
        return false;
    }
    return true;
}

void SceneRenderer::StretchSmallView(glm::ivec2 drawable) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, drawable.x, drawable.y);
    gl::Scissor(0, 0, drawable.x, drawable.y);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::UseProgram(stretchProgram_);
    current_ = -1;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, small_.texture);
    gl::BindVertexArray(small_.vao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++counts_.drawCalls;
}

void SceneRenderer::ReleaseSmallView() {
    if (small_.framebuffer) gl::DeleteFramebuffers(1, &small_.framebuffer);
    if (small_.depth) gl::DeleteRenderbuffers(1, &small_.depth);
    if (small_.texture) gl::DeleteTextures(1, &small_.texture);
    if (small_.vao) gl::DeleteVertexArrays(1, &small_.vao);
    small_ = SmallView{.unusable = small_.unusable};
}

// Resetting the struct makes a second Release harmless and lets a later Upload start afresh with
// new buffers and zero capacity.
void SceneRenderer::Release(Gpu& g) {
    if (g.vbo) gl::DeleteBuffers(1, &g.vbo);
    if (g.ibo) gl::DeleteBuffers(1, &g.ibo);
    if (g.vao) gl::DeleteVertexArrays(1, &g.vao);
    g = Gpu{};
}

// Replaces the contents of g with the mesh, creating the GL objects on first use. An empty mesh is
// allowed: it leaves the buffers as they are and sets count to 0, which DrawGpu skips.
void SceneRenderer::Upload(Gpu& g, const MeshData& mesh) {
    if (!g.vao) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
        gl::BindVertexArray(g.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The index buffer binding is part of the vertex array's state, as are the attribute
        // pointers set below. That is why the later path rebinds just the array and the vertex
        // buffer.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        for (GLuint i = 0; i < 4; ++i) gl::EnableVertexAttribArray(i);
    } else {
        gl::BindVertexArray(g.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // Buffers grow and are then rewritten in place, so a stream rebuilt every frame does not
    // reallocate.
    const std::size_t vbytes = mesh.vertices.size() * sizeof(MeshVertex);
    const std::size_t ibytes = mesh.indices.size() * sizeof(std::uint32_t);
    if (vbytes > g.vertexCapacity) {
        // Growing by at least half avoids a reallocation for each small increase: a 1000 byte
        // buffer asked for 1100 becomes 1500, while one asked for 4000 becomes exactly 4000.
        // BufferData drops the old contents, which is fine because the whole mesh is written next.
        g.vertexCapacity = std::max(vbytes, g.vertexCapacity * 3 / 2);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (vbytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), mesh.vertices.data());
    if (ibytes > g.indexCapacity) {
        g.indexCapacity = std::max(ibytes, g.indexCapacity * 3 / 2);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indexCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (ibytes) gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), mesh.indices.data());
    g.count = GLsizei(mesh.indices.size());
    // Unbound so that an index buffer bound elsewhere does not end up in this vertex array.
    gl::BindVertexArray(0);
}

SceneRenderer::KindMesh* SceneRenderer::KindFor(const std::string& shape, int variant) {
    // Looked up by the shape's own string, so a draw's lookup builds no key.
    auto it = kinds_.find(shape);
    if (it == kinds_.end()) it = kinds_.emplace(shape, std::vector<KindSlot>{}).first;
    std::vector<KindSlot>& slots = it->second;
    const auto index = std::size_t(std::max(variant, 0));
    if (index >= slots.size()) slots.resize(index + 1);
    KindSlot& slot = slots[index];
    if (slot.tried) return slot.mesh.get();
    slot.tried = true;
    auto k = std::make_unique<KindMesh>();
    if (!FindMeshKind(shape) || IsPosedKind(shape) || !BuildMeshKind(shape, {}, variant, k->data)) return nullptr;
    Upload(k->gpu, k->data);
    const glm::vec3 lo = k->data.boundsMin(), hi = k->data.boundsMax();
    k->bounds = {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
    k->closed = IsClosed(k->data);
    slot.mesh = std::move(k);
    return slot.mesh.get();
}

glm::vec4 SceneRenderer::MaterialColor(const MeshRenderer& r) const {
    if (r.color != kDefaultColor) return r.color;
    const MeshKindInfo* k = FindMeshKind(r.shape);
    return k ? glm::vec4(k->defaultColor, 1) : r.color;
}

void SceneRenderer::UpdateTracking(Engine&, const std::vector<MeshRenderer*>& renderers) {
    ++frame_;
    auto unbatch = [&](Tracked& t, std::uint64_t key) {
        if (t.batch < 0) return;
        auto b = batches_.find(t.batch);
        if (b != batches_.end()) {
            std::erase(b->second.members, key);
            b->second.dirty = true;
            b->second.shrunk = true;
        }
        t.batch = -1;
        t.merged = false;
    };
    for (MeshRenderer* r : renderers) {
        const std::uint64_t key = KeyOf(*r);
        Tracked& t = tracked_[key];
        const glm::mat4 model = r->transform().localToWorld();
        const glm::vec4 color = MaterialColor(*r);
        const int layer = r->gameObject().layer();
        if (!t.variantSet) {
            // A stable look per object: picked from where it first stands.
            const glm::vec3 p = glm::vec3(model[3]);
            const auto h = std::uint32_t(std::lround(p.x * 7.31f)) * 73856093u ^
                           std::uint32_t(std::lround(p.z * 3.17f)) * 19349663u ^ std::uint32_t(r->shape.size());
            t.variant = int(h % std::uint32_t(std::max(1, VariantCount(r->shape))));
            t.variantSet = true;
        }
        const bool same =
            t.frame != 0 && t.model == model && t.color == color && t.shape == r->shape && t.layer == layer;
        if (!same) {
            unbatch(t, key);
            t.stable = 0;
            t.model = model, t.color = color, t.shape = r->shape, t.layer = layer;
        } else {
            ++t.stable;
        }
        t.frame = frame_;
        const bool batchable =
            color.a >= 1 && r->texture.empty() && layer != kMapLayer && !IsPosedKind(r->shape) && r->shape != "terrain";
        if (!batchable) {
            unbatch(t, key);
            continue;
        }
        if (t.stable >= 2 && t.batch < 0 && KindFor(r->shape, t.variant)) {
            t.batch = CellKey(glm::vec3(model[3]), layer);
            Batch& b = batches_[t.batch];
            b.layer = layer;
            b.members.push_back(key);
            b.dirty = true;
        }
    }
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (it->second.frame != frame_) {
            unbatch(it->second, it->first);
            it = tracked_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::RebuildBatches(glm::vec3 viewer) {
    // A scene's first merge builds every patch at once; spread over frames it stays off the
    // frame. Counted in vertices, the same on every machine.
    std::vector<std::pair<float, std::int64_t>> waiting;
    for (auto& [key, b] : batches_)
        if (b.dirty) {
            const glm::vec3 at = b.members.empty() ? viewer : glm::vec3(tracked_.at(b.members.front()).model[3]);
            waiting.emplace_back(b.shrunk ? -1.0f : glm::length(at - viewer), key);
        }
    std::stable_sort(waiting.begin(), waiting.end());
    std::size_t vertices = 0;
    for (auto& [distance, key] : waiting) {
        Batch& b = batches_.at(key);
        if (!b.shrunk && vertices >= kPatchVerticesPerFrame) break;
        if (b.gpu.count) MapsChanged(b.min, b.max);
        if (b.members.empty()) {
            Release(b.gpu);
            batches_.erase(key);
            continue;
        }
        scratch_.Clear();
        for (std::uint64_t member : b.members) {
            Tracked& t = tracked_.at(member);
            if (KindMesh* k = KindFor(t.shape, t.variant)) AppendBaked(scratch_, k->data, t.model, t.color);
            t.merged = true;
        }
        Upload(b.gpu, scratch_);
        vertices += scratch_.vertices.size();
        b.min = scratch_.boundsMin();
        b.max = scratch_.boundsMax();
        MapsChanged(b.min, b.max);
        b.dirty = b.shrunk = false;
    }
}

// What one camera's picture is drawn with, worked out once before its passes.
struct SceneRenderer::View {
    Camera& cam;
    glm::ivec2 lo, size;
    float aspect = 1;
    unsigned mask = ~0u;
    bool topDown = false, main = false;
    glm::mat4 vp{1};
    Frustum frustum;
    glm::vec3 eye{0};
    float far = 1000;

    View(Camera& c, glm::ivec2 l, glm::ivec2 s, float farScale = 1)
        : cam(c),
          lo(l),
          size(s),
          aspect(float(s.x) / float(s.y)),
          mask(CullingMask(c)),
          // The main view gets a sky and fog; a view from above (the minimap) and other cameras
          // keep their plain background.
          topDown(c.transform().forward().y < -0.7f),
          main(c.gameObject().CompareTag("MainCamera") && !topDown),
          vp(Projection(c, aspect, main ? farScale : 1) * c.ViewMatrix()),
          frustum(vp),
          eye(c.transform().position()),
          far(c.farClipPlane * (main ? farScale : 1)) {}
    // A tile of a map picture: the camera's layers and colours, seen through `tileVp` from `e`.
    View(Camera& c, glm::ivec2 l, glm::ivec2 s, const glm::mat4& tileVp, glm::vec3 e)
        : cam(c),
          lo(l),
          size(s),
          aspect(float(s.x) / float(s.y)),
          mask(CullingMask(c)),
          topDown(true),
          vp(tileVp),
          frustum(tileVp),
          eye(e),
          far(c.farClipPlane) {}

    // Whether something `across` metres wide, `below` metres under the eye of this view from
    // above, is fewer pixels across than is worth drawing.
    bool TooSmall(float across, float below) const {
        const float pixelsPerMetreAtOne = float(size.y) / (2 * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
        return across * pixelsPerMetreAtOne < kSmallestSeen * std::max(below, 0.1f);
    }

    static glm::mat4 Projection(const Camera& c, float aspect, float farScale) {
        if (farScale == 1) return c.ProjectionMatrix(aspect);
        return glm::perspectiveLH_NO(glm::radians(c.fieldOfView), aspect, c.nearClipPlane,
                                     std::max(c.nearClipPlane * 2, c.farClipPlane * farScale));
    }
};

void SceneRenderer::BuildPosed(Engine& engine, const std::vector<MeshRenderer*>& renderers, float dt,
                               const std::vector<View>& views) {
    posedData_.Clear();
    shadowData_.Clear();
    shadowCore_.Clear();
    posedPieces_.clear();
    shadowPieces_.clear();
    const float now = float(engine.time());
    for (MeshRenderer* r : renderers) {
        if (!IsPosedKind(r->shape)) continue;
        Tracked& t = tracked_[KeyOf(*r)];
        const Animator* anim = AnimatorFor(r->gameObject());
        Pose pose;
        if (anim) {
            pose.state = anim->state();
            pose.stateTime = anim->stateTime();
            pose.locomotion = anim->GetBool("Locomotion");
        }
        const glm::vec3 at = r->transform().position();
        t.pose.Update(r->shape, pose.state, at, dt);
        // A creature no view will draw, nor its shadow, is not posed (its tracker still moves on).
        // What it covered when last posed, grown a little, stands for where it is now.
        if (t.posedReach >= 0 && !std::any_of(views.begin(), views.end(), [&](const View& v) {
                const float reach = t.posedReach * 1.25f + 0.5f;
                if (v.topDown) {
                    // From above: no shadow, and a creature too small to draw stays out.
                    if (v.TooSmall(t.posedAcross * 1.25f + 0.5f, v.eye.y - (at.y + reach))) return false;
                    return v.frustum.Sees(at, reach);
                }
                return v.frustum.Sees(at - glm::vec3(reach, reach + kShadowDrop, reach), at + glm::vec3(reach));
            }))
            continue;
        pose.time = now;
        pose.speed = t.pose.speed();
        pose.cycle = t.pose.cycle();
        pose.distance = t.pose.distance();
        pose.climb = t.pose.climb();
        pose.previousState = t.pose.previousState();
        pose.stateAge = t.pose.stateAge();
        if (!BuildMeshKind(r->shape, pose, t.variant, scratch_)) continue;
        const std::size_t firstVertex = posedData_.vertices.size(), firstIndex = posedData_.indices.size();
        AppendBaked(posedData_, scratch_, t.model, t.color);
        PosedPiece piece{GLsizei(firstIndex), GLsizei(posedData_.indices.size() - firstIndex), glm::vec3(1e30f),
                         glm::vec3(-1e30f)};
        for (std::size_t i = firstVertex; i < posedData_.vertices.size(); ++i) {
            piece.min = glm::min(piece.min, posedData_.vertices[i].position);
            piece.max = glm::max(piece.max, posedData_.vertices[i].position);
        }
        if (piece.count) posedPieces_.push_back(piece);
        t.posedReach = glm::length(glm::max(glm::abs(piece.min - at), glm::abs(piece.max - at)));
        t.posedAcross = std::max(piece.max.x - piece.min.x, piece.max.z - piece.min.z);

        // A soft round shadow on the ground below: a dark ring round a darker disc.
        const float radius = ShadowRadius(r->shape);
        if (radius <= 0 || pose.state == "R_Sit" || pose.state == "A_Death") continue;
        float ground = at.y;
        RaycastHit hit;
        if (engine.physics().Raycast({at + glm::vec3(0, 2.5f, 0), {0, -1, 0}}, hit, 1u << 8) &&
            hit.point.y <= at.y + 2.5f)
            ground = hit.point.y;
        if (at.y - ground > kShadowDrop) continue;
        const glm::vec3 forward = r->transform().forward();
        const float yaw = std::atan2(forward.x, forward.z);
        const glm::vec3 scale = r->transform().lossyScale();
        const float s = std::max(0.1f, (std::abs(scale.x) + std::abs(scale.z)) * 0.5f);
        const float fade = std::clamp(1.0f - (at.y - ground) / kShadowDrop, 0.3f, 1.0f);
        const float length = r->shape == "horse" || r->shape == "stag" || r->shape == "cart" ? 1.7f : 1.0f;
        const glm::mat4 m = Place({at.x, ground + 0.12f, at.z}, {0, glm::degrees(yaw), 0},
                                  {radius * s * fade, 1, radius * s * fade * length});
        ShadowPiece shadow{GLsizei(shadowData_.indices.size()),    0,
                           GLsizei(shadowCore_.indices.size()),    0,
                           glm::vec3(m * glm::vec4(-1, 0, -1, 1)), glm::vec3(m * glm::vec4(1, 0, 1, 1))};
        shadow.min = glm::min(shadow.min, glm::vec3(m * glm::vec4(1, 0, -1, 1)));
        shadow.max = glm::max(shadow.max, glm::vec3(m * glm::vec4(-1, 0, 1, 1)));
        AppendShadow(shadowData_, shadowCore_, m);
        shadow.ringCount = GLsizei(shadowData_.indices.size()) - shadow.ringFirst;
        shadow.coreCount = GLsizei(shadowCore_.indices.size()) - shadow.coreFirst;
        shadowPieces_.push_back(shadow);
    }
    // The discs follow the rings in one buffer.
    const auto rings = GLsizei(shadowData_.indices.size());
    const auto base = std::uint32_t(shadowData_.vertices.size());
    shadowData_.vertices.insert(shadowData_.vertices.end(), shadowCore_.vertices.begin(), shadowCore_.vertices.end());
    for (std::uint32_t i : shadowCore_.indices) shadowData_.indices.push_back(base + i);
    for (ShadowPiece& p : shadowPieces_) p.coreFirst += rings;
    Upload(posed_, posedData_);
    Upload(shadows_, shadowData_);
}

void SceneRenderer::DrawGpu(const Gpu& g, const glm::mat4& viewProjection, const glm::mat4& model, glm::vec4 color,
                            int program, GLsizei first, GLsizei count) {
    if (count < 0) count = g.count - first;
    if (count <= 0) return;
    if (program != current_) gl::UseProgram(programs_[program].id);
    current_ = program;
    Program& p = programs_[program];
    const glm::mat4 mvp = viewProjection * model;
    if (mvp != p.mvp) {
        gl::UniformMatrix4fv(p.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
        p.mvp = mvp;
    }
    if (model != p.model) {
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        gl::UniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(model));
        gl::UniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normal));
        p.model = model;
    }
    if (color != p.color) {
        gl::Uniform4f(p.uColor, color.r, color.g, color.b, color.a);
        p.color = color;
    }
    gl::BindVertexArray(g.vao);
    gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
    ++counts_.drawCalls;
    counts_.triangles += count / 3;
}

void SceneRenderer::DrawSky(const Camera& cam, float aspect) {
    // Rows across the viewport, each coloured by how far above the horizon it looks: the
    // camera's background colour at and below the horizon, deepening towards the zenith.
    (void)aspect;
    const glm::vec3 horizon(cam.backgroundColor);
    const glm::vec3 zenith = horizon * glm::vec3(0.62f, 0.74f, 0.9f) + glm::vec3(0, 0.02f, 0.06f);
    // Clamped because rounding can push the component slightly past 1, for which asin gives NaN.
    const float pitch = std::asin(std::clamp(cam.transform().forward().y, -1.0f, 1.0f));
    const float half = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    // Rows wholly below the horizon would only repeat the background colour the clear left, so
    // the strip starts at the row under the horizon: fewer pixels for a software renderer.
    MeshData strip;
    const int rows = 12;
    // The angle above the horizon seen by row i, from -1 at the bottom of the view to 1 at the
    // top. For a level camera with a 60 degree field of view, row 6 is at 0, row 12 at 30 degrees,
    // and the strip starts at row 6.
    auto elevationAt = [&](int i) { return pitch + std::atan((-1 + 2 * float(i) / float(rows)) * half); };
    int first = 0;
    while (first < rows && elevationAt(first + 1) <= 0) ++first;
    // The whole view is at or below the horizon, and the cleared background already shows the
    // right colour.
    if (first == rows) return;
    for (int i = first; i <= rows; ++i) {
        const float y = -1 + 2 * float(i) / float(rows);
        // The zenith colour is reached at 40 degrees. A row at 30 degrees has t = 0.75, and t * (2
        // - t) turns that into about 0.94, so most of the change happens near the horizon.
        const float t = std::clamp(elevationAt(i) / glm::radians(40.0f), 0.0f, 1.0f);
        const glm::vec3 c = glm::mix(horizon, zenith, t * (2 - t));
        for (float x : {-1.0f, 1.0f}) strip.vertices.push_back({{x, y, 0}, {0, 0, 1}, glm::vec4(c, 1), {0, 0}});
        if (i > first) {
            // Two vertices per row: b is the left one of this row and b - 2 the left one of the
            // row below, and the six indices form the quad between them.
            const auto b = std::uint32_t((i - first) * 2);
            strip.indices.insert(strip.indices.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
        }
    }
    Upload(sky_, strip);
    gl::UseProgram(skyProgram_);
    // The sky program is not among programs_, so the next DrawGpu has to bind its own again.
    current_ = -1;
    gl::DepthMask(GL_FALSE);
    gl::BindVertexArray(sky_.vao);
    gl::DrawElements(GL_TRIANGLES, sky_.count, GL_UNSIGNED_INT, nullptr);
    gl::DepthMask(GL_TRUE);
    ++counts_.drawCalls;
}

void SceneRenderer::ClearView(const View& view, GLbitfield inside) {
    const glm::ivec2 lo = view.lo, size = view.size;
    if (IsInset(view.cam)) {
        // A small view (the minimap) gets a dark frame round it: four strips, so the pixels
        // inside are cleared once.
        const int border = kInsetBorder;
        gl::ClearColor(0.12f, 0.1f, 0.08f, 1);
        const glm::ivec4 strips[] = {{lo.x - border, lo.y - border, size.x + 2 * border, border},
                                     {lo.x - border, lo.y + size.y, size.x + 2 * border, border},
                                     {lo.x - border, lo.y, border, size.y},
                                     {lo.x + size.x, lo.y, border, size.y}};
        for (const glm::ivec4& s : strips) {
            gl::Scissor(s.x, s.y, s.z, s.w);
            gl::Clear(GL_COLOR_BUFFER_BIT);
        }
    }
    gl::Viewport(lo.x, lo.y, size.x, size.y);
    gl::Scissor(lo.x, lo.y, size.x, size.y);
    const glm::vec4 bg = view.cam.backgroundColor;
    gl::ClearColor(bg.r, bg.g, bg.b, 1);
    gl::DepthMask(GL_TRUE);
    if (inside) gl::Clear(inside);
}

void SceneRenderer::SetViewUniforms(const View& view) {
    const glm::vec4 bg = view.cam.backgroundColor;
    const float far = view.far;
    const glm::vec3 forward = view.cam.transform().forward();
    for (auto& p : programs_) {
        gl::UseProgram(p.id);
        gl::Uniform3f(p.uEye, view.eye.x, view.eye.y, view.eye.z);
        gl::Uniform3f(p.uForward, forward.x, forward.y, forward.z);
        gl::Uniform3f(p.uFog, far * 0.45f, far * 0.97f, view.main ? 1.0f : 0.0f);
        gl::Uniform3f(p.uFogColor, bg.r, bg.g, bg.b);
        gl::Uniform1f(p.uUnlit, 0);
        gl::Uniform2f(p.uUvOffset, 0, 0);
    }
    current_ = -1;
}

void SceneRenderer::DrawPosedPass(const View& view) {
    // Posed creatures the view does not see are left out of the stream's draws; runs of seen
    // ones go as one draw. From above (the minimap) a creature smaller than a few pixels is left
    // out too: a rider or a walker there is a speck under the markers, at a few hundred triangles.
    const auto sees = [&](const PosedPiece& p) {
        if (view.topDown && view.TooSmall(std::max(p.max.x - p.min.x, p.max.z - p.min.z), view.eye.y - p.max.y))
            return false;
        return view.frustum.Sees(p.min, p.max);
    };
    for (std::size_t i = 0; i < posedPieces_.size();) {
        if (!sees(posedPieces_[i])) {
            ++i;
            continue;
        }
        const GLsizei first = posedPieces_[i].first;
        GLsizei count = 0;
        for (; i < posedPieces_.size() && sees(posedPieces_[i]); ++i) count += posedPieces_[i].count;
        DrawGpu(posed_, view.vp, glm::mat4(1), glm::vec4(1), 0, first, count);
    }
}

void SceneRenderer::DrawPatchPass(const View& view) {
    // Nearest first, so the near patches hide what lies behind them from the depth test.
    std::vector<std::pair<float, const Gpu*>> patches;
    for (auto& [key, b] : batches_)
        if (Shows(view.mask, b.layer) && view.frustum.Sees(b.min, b.max))
            patches.emplace_back(glm::length(glm::clamp(view.eye, b.min, b.max) - view.eye), &b.gpu);
    std::stable_sort(patches.begin(), patches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [distance, gpu] : patches) DrawGpu(*gpu, view.vp, glm::mat4(1), glm::vec4(1));
}

void SceneRenderer::DrawLoose(const View& view, const MeshRenderer& r, const Tracked& t, const KindMesh& k) {
    const Texture* tex = textures_.Find(r.texture);
    if (tex) {
        if (current_ != 1) gl::UseProgram(programs_[1].id);
        current_ = 1;
        gl::Uniform2f(programs_[1].uUvOffset, r.textureOffset.x, r.textureOffset.y);
        gl::BindTexture(GL_TEXTURE_2D, tex->id);
    }
    DrawGpu(k.gpu, view.vp, t.model, t.color, tex ? 1 : 0);
}

void SceneRenderer::DrawLoosePass(const View& view, const std::vector<MeshRenderer*>& renderers,
                                  std::vector<MeshRenderer*>& blended, std::vector<MeshRenderer*>& markers) {
    // Renderers not merged into a patch, each drawn on its own; see-through ones and map
    // markers are handed back for the passes after the opaque ones.
    for (MeshRenderer* r : renderers) {
        const int layer = r->gameObject().layer();
        if (!Shows(view.mask, layer) || IsPosedKind(r->shape)) continue;
        auto t = tracked_.find(KeyOf(*r));
        if (t == tracked_.end() || (t->second.batch >= 0 && t->second.merged)) continue;
        if (layer == kMapLayer) {
            markers.push_back(r);
            continue;
        }
        if (t->second.color.a < 1) {
            blended.push_back(r);
            continue;
        }
        KindMesh* k = KindFor(r->shape, t->second.variant);
        if (!k) continue;
        const glm::mat4& m = t->second.model;
        const float scale =
            std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        if (!view.frustum.Sees(glm::vec3(m * glm::vec4(k->bounds.center, 1)), k->bounds.radius * scale)) continue;
        DrawLoose(view, *r, t->second, *k);
    }
}

SceneRenderer::TerrainCache& SceneRenderer::TerrainCacheFor(const Terrain& terrain) {
    // Rebuilt only when what the ground is made from changes.
    const glm::vec3 at = terrain.transform().position();
    std::string signature;
    signature.reserve(64);
    signature += std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) + ";" +
                 std::to_string(terrain.size.x) + "," + std::to_string(terrain.size.y) + ";" +
                 std::to_string(terrain.cellSize) + ";" + std::to_string(terrain.hills) + ";" +
                 std::to_string(terrain.seed) + ";" + std::to_string(terrain.roads.size()) + ";" +
                 std::to_string(terrain.ponds.size());
    TerrainCache& cache = terrains_[KeyOf(terrain)];
    if (cache.signature == signature) return cache;
    // A changed ground is made anew over the next frames (AdvanceTerrains); the old one is drawn
    // until then.
    cache.signature = signature;
    cache.builder = std::make_unique<TerrainChunkBuilder>(terrain, kTerrainChunkCells);
    cache.waiting.clear();
    ReleaseChunks(cache.uploaded);
    cache.building = true;
    return cache;
}

void SceneRenderer::ReleaseChunks(std::vector<TerrainChunk>& chunks) {
    for (auto& c : chunks) Release(c.gpu);
    chunks.clear();
}

void SceneRenderer::AdvanceTerrains(const std::vector<Terrain*>& terrains, glm::vec3 viewer) {
    // A frame's share of the work, the same on every machine so a scenario's frames show the
    // same picture: a few of the builder's steps, then uploads up to a number of bytes (always
    // one at least).
    preparing_ = false;
    int steps = kTerrainStepsPerFrame;
    std::size_t bytes = kUploadBytesPerFrame;
    for (Terrain* terrain : terrains) {
        TerrainCache& cache = TerrainCacheFor(*terrain);
        if (!cache.building) continue;
        while (cache.builder && steps > 0) {
            --steps;
            if (!cache.builder->Step(*terrain)) continue;
            cache.waiting = cache.builder->Take();
            cache.builder.reset();
            std::erase_if(cache.waiting, [](const TerrainChunkMesh& m) { return m.ground.indices.empty(); });
            // Uploaded from the back: the chunks nearest the viewer go first.
            std::vector<std::pair<float, std::size_t>> order;
            for (std::size_t i = 0; i < cache.waiting.size(); ++i) {
                const MeshData& g = cache.waiting[i].ground;
                order.emplace_back(-glm::length(glm::clamp(viewer, g.boundsMin(), g.boundsMax()) - viewer), i);
            }
            std::stable_sort(order.begin(), order.end());
            std::vector<TerrainChunkMesh> sorted;
            sorted.reserve(order.size());
            for (auto& [distance, i] : order) sorted.push_back(std::move(cache.waiting[i]));
            cache.waiting = std::move(sorted);
        }
        while (!cache.builder && !cache.waiting.empty() && bytes > 0) {
            const TerrainChunkMesh& m = cache.waiting.back();
            TerrainChunk c;
            // Trees, bushes and grass carry their colours baked (no tint), so they draw with the
            // ground's colour in the ground's draw.
            MeshData& all = scratch_;
            all.Clear();
            all.Append(m.far);
            c.scatterFirst = GLsizei(all.indices.size());
            all.Append(m.scatter);
            c.groundFirst = GLsizei(all.indices.size());
            all.Append(m.ground);
            c.grassFirst = GLsizei(all.indices.size());
            all.Append(m.grass);
            Upload(c.gpu, all);
            const std::size_t size =
                all.vertices.size() * sizeof(MeshVertex) + all.indices.size() * sizeof(std::uint32_t);
            c.min = m.ground.boundsMin();
            c.max = m.ground.boundsMax();
            if (!m.scatter.indices.empty()) c.max.y = std::max(c.max.y, m.scatter.boundsMax().y);
            cache.uploaded.push_back(c);
            cache.waiting.pop_back();
            bytes -= std::min(bytes, size);
        }
        if (!cache.ready()) {
            // A ground never drawn yet holds the picture back; a changed one shows the old meanwhile.
            if (cache.chunks.empty()) preparing_ = true;
            continue;
        }
        ReleaseChunks(cache.chunks);
        cache.chunks = std::move(cache.uploaded);
        cache.uploaded.clear();
        cache.building = false;
        for (auto& [key, map] : maps_) map.density = 0;  // pictures of the old ground are made again
    }
}

void SceneRenderer::DrawTerrainPass(const View& view, const std::vector<Terrain*>& terrains) {
    const glm::mat4 identity(1);
    gl::Enable(GL_CULL_FACE);
    for (Terrain* terrain : terrains) {
        if (!Shows(view.mask, terrain->gameObject().layer())) continue;
        const TerrainCache& cache = TerrainCacheFor(*terrain);
        glm::vec4 color(0.42f, 0.62f, 0.3f, 1);
        if (auto* r = terrain->gameObject().GetComponent<MeshRenderer>(); r && r->color != kDefaultColor)
            color = r->color;
        // Trees and bushes are left out of the view from above; grass is drawn only near. Chunks
        // go nearest first. Everything in a chunk is closed or seen only from above (the ground,
        // the roads' tops and sides), so faces turned away are hidden behind others: culled, they
        // cost a software renderer nothing, where the far slopes of hills and the skirts would
        // otherwise be rasterised only to fail the depth test.
        std::vector<std::pair<float, const TerrainChunk*>> chunks;
        for (auto& c : cache.chunks)
            if (view.frustum.Sees(c.min, c.max))
                chunks.emplace_back(glm::length(glm::clamp(view.eye, c.min, c.max) - view.eye), &c);
        std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [distance, chunk] : chunks) {
            const TerrainChunk& c = *chunk;
            // Far ground in less detail; the view from above keeps it all, without the trees.
            GLsizei first = c.scatterFirst, end = c.grassFirst;
            if (view.topDown)
                first = c.groundFirst;
            else if (distance > kFarGround && c.scatterFirst > 0)
                first = 0, end = c.groundFirst;
            else if (!light_ && distance < 60)
                end = c.gpu.count;
            DrawGpu(c.gpu, view.vp, identity, color, 0, first, end - first);
        }
    }
    gl::Disable(GL_CULL_FACE);
}

void SceneRenderer::DrawBlendedPass(const View& view, const std::vector<MeshRenderer*>& blended) {
    // Shadows and see-through objects blend over what is drawn, without writing depth.
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    // Shadows under the creatures the view sees; the view from above (the minimap) has none.
    if (shadows_.count && !light_ && !view.topDown) {
        gl::UseProgram(programs_[0].id);
        current_ = 0;
        gl::Uniform1f(programs_[0].uUnlit, 1);
        const glm::vec3 shade(0.05f, 0.07f, 0.03f);
        // The ring as two layers of 22 % used to blend, the core as four.
        const float ringAlpha = 1 - 0.78f * 0.78f, coreAlpha = 1 - 0.78f * 0.78f * 0.78f * 0.78f;
        const auto sees = [&](const ShadowPiece& p) { return view.frustum.Sees(p.min, p.max); };
        for (bool core : {false, true})
            for (std::size_t i = 0; i < shadowPieces_.size();) {
                if (!sees(shadowPieces_[i])) {
                    ++i;
                    continue;
                }
                const GLsizei first = core ? shadowPieces_[i].coreFirst : shadowPieces_[i].ringFirst;
                GLsizei count = 0;
                for (; i < shadowPieces_.size() && sees(shadowPieces_[i]); ++i)
                    count += core ? shadowPieces_[i].coreCount : shadowPieces_[i].ringCount;
                DrawGpu(shadows_, view.vp, glm::mat4(1), glm::vec4(shade, core ? coreAlpha : ringAlpha), 0, first,
                        count);
            }
        gl::Uniform1f(programs_[0].uUnlit, 0);
    }
    for (MeshRenderer* r : blended) {
        const Tracked& t = tracked_[KeyOf(*r)];
        if (KindMesh* k = KindFor(r->shape, t.variant)) DrawLoose(view, *r, t, *k);
    }
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
}

void SceneRenderer::DrawMarkerPass(const View& view, const std::vector<MeshRenderer*>& markers) {
    // Map markers go on top of the view that shows them, in their order. Plain ones are placed
    // into one stream, so a run of them with the same see-through alpha is one draw (a map of
    // a dozen pins would otherwise cost a dozen); a textured one is drawn on its own. Drawn
    // without a depth test, an opaque closed marker shows only its faces turned to the eye.
    if (markers.empty()) return;
    markerItems_.clear();
    markerData_.Clear();
    for (MeshRenderer* r : markers) {
        const Tracked& t = tracked_[KeyOf(*r)];
        KindMesh* k = KindFor(r->shape, t.variant);
        if (!k) continue;
        if (!r->texture.empty() && textures_.Find(r->texture)) {
            markerItems_.push_back({r, &t, k});
            continue;
        }
        const auto first = GLsizei(markerData_.indices.size());
        if (k->closed && t.color.a >= 1)
            AppendFacing(markerData_, k->data, t.model, t.color, view.eye, remap_);
        else
            AppendBaked(markerData_, k->data, t.model, t.color);
        const auto count = GLsizei(markerData_.indices.size()) - first;
        if (!markerItems_.empty() && !markerItems_.back().loose && markerItems_.back().alpha == t.color.a)
            markerItems_.back().count += count;
        else
            markerItems_.push_back({nullptr, nullptr, nullptr, first, count, t.color.a});
    }
    if (!markerData_.indices.empty()) Upload(markers_, markerData_);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    for (const MarkerItem& item : markerItems_) {
        if (item.loose) {
            DrawLoose(view, *item.loose, *item.tracked, *item.kind);
        } else {
            DrawGpu(markers_, view.vp, glm::mat4(1), glm::vec4(1, 1, 1, item.alpha), 0, item.first, item.count);
        }
    }
    gl::Disable(GL_BLEND);
}

namespace {

constexpr int kMapTile = 256;
constexpr int kMapMaxPixels = 2048;
// Picture pixels for each pixel of the view, so the picture stays about as sharp as a drawn view.
constexpr float kMapOversample = 1.25f;

bool LooksStraightDown(const Camera& cam) { return cam.transform().forward().y < -0.999f; }

// Where the map's ground lies: the shown terrain's base, else `fallback`.
float MapGround(unsigned mask, const std::vector<Terrain*>& terrains, float fallback) {
    for (Terrain* t : terrains)
        if (Shows(mask, t->gameObject().layer())) return t->transform().position().y;
    return fallback;
}

// The picture pixels a view `pixelsHigh` tall needs for each metre of ground `height` below it.
float MapDensity(float fieldOfView, float height, int pixelsHigh) {
    const float half = std::tan(glm::radians(fieldOfView) * 0.5f) * std::max(height, 1.0f);
    return float(pixelsHigh) / (2 * half) * kMapOversample;
}

// Maps the tile [lo, lo + size) of a picture `pixels` big onto the whole clip square.
glm::mat4 TileCrop(glm::ivec2 lo, glm::ivec2 size, glm::ivec2 pixels) {
    const glm::vec2 a = glm::vec2(lo) / glm::vec2(pixels) * 2.0f - 1.0f;
    const glm::vec2 b = glm::vec2(lo + size) / glm::vec2(pixels) * 2.0f - 1.0f;
    glm::mat4 m(1);
    m[0][0] = 2 / (b.x - a.x);
    m[1][1] = 2 / (b.y - a.y);
    m[3][0] = -(a.x + b.x) / (b.x - a.x);
    m[3][1] = -(a.y + b.y) / (b.y - a.y);
    return m;
}

// Whether the rectangle [lo, hi] of ground at height lo.y, seen through `vp`, covers the whole
// view: every corner of the view lies inside the rectangle's outline on screen.
bool Covers(const glm::mat4& vp, glm::vec3 lo, glm::vec3 hi) {
    std::array<glm::vec2, 4> outline;
    const glm::vec2 corners[4] = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 c = vp * glm::vec4(corners[i].x, lo.y, corners[i].y, 1);
        if (c.w <= 0) return false;
        outline[std::size_t(i)] = glm::vec2(c) / c.w;
    }
    for (glm::vec2 p : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        // Inside a convex outline: on the same side of each edge as the others.
        int sides = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % 4];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            sides += cross > 0 ? 1 : cross < 0 ? -1 : 0;
        }
        if (std::abs(sides) != 4) return false;
    }
    return true;
}

// Where a world point lands in a picture, in its pixels.
glm::vec2 PicturePixel(const glm::mat4& vp, glm::ivec2 pixels, glm::vec3 p) {
    const glm::vec4 c = vp * glm::vec4(p, 1);
    return (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(pixels);
}

}  // namespace

SceneRenderer::MapPicture* SceneRenderer::MapFor(const View& view, const std::vector<Terrain*>& terrains) {
    if (!IsInset(view.cam) || !LooksStraightDown(view.cam)) return nullptr;
    MapPicture& map = maps_[KeyOf(view.cam)];
    map.used = frame_;
    if (map.unusable) return nullptr;
    const float ground = map.framebuffer ? map.min.y : MapGround(view.mask, terrains, 0);
    const float wanted = MapDensity(view.cam.fieldOfView, view.eye.y - ground, view.size.y);
    // Remade when the camera's colours or layers change, or the view grows much sharper than it.
    if (!map.framebuffer || map.background != view.cam.backgroundColor || map.mask != view.mask ||
        wanted > map.density * 1.3f)
        ResetMap(map, view, terrains);
    return map.framebuffer ? &map : nullptr;
}

void SceneRenderer::ResetMap(MapPicture& map, const View& view, const std::vector<Terrain*>& terrains) {
    ReleaseMap(map);
    map.used = frame_;
    map.background = view.cam.backgroundColor;
    map.mask = view.mask;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (Terrain* t : terrains)
        if (Shows(view.mask, t->gameObject().layer()))
            for (const TerrainChunk& c : TerrainCacheFor(*t).chunks) lo = glm::min(lo, c.min), hi = glm::max(hi, c.max);
    for (auto& [key, b] : batches_)
        if (Shows(view.mask, b.layer) && b.gpu.count) lo = glm::min(lo, b.min), hi = glm::max(hi, b.max);
    if (lo.x > hi.x) return;  // nothing still to picture: the view is drawn whole
    const float ground = MapGround(view.mask, terrains, lo.y);
    map.min = {lo.x - 2, ground, lo.z - 2};
    map.max = {hi.x + 2, hi.y, hi.z + 2};
    // Straight down from above the still world, turned as the camera is.
    map.eye = {(map.min.x + map.max.x) * 0.5f, map.max.y + 10, (map.min.z + map.max.z) * 0.5f};
    const glm::mat4 look = glm::lookAtLH(map.eye, map.eye + view.cam.transform().forward(), view.cam.transform().up());
    glm::vec2 vlo(1e30f), vhi(-1e30f);
    for (float x : {map.min.x, map.max.x})
        for (float z : {map.min.z, map.max.z}) {
            const glm::vec2 v(look * glm::vec4(x, ground, z, 1));
            vlo = glm::min(vlo, v), vhi = glm::max(vhi, v);
        }
    map.vp = glm::orthoLH_NO(vlo.x, vhi.x, vlo.y, vhi.y, 0.5f, map.eye.y - std::min(lo.y, ground) + 10) * look;
    const float wanted = MapDensity(view.cam.fieldOfView, view.eye.y - ground, view.size.y);
    const glm::vec2 extent = vhi - vlo;
    map.pixels = glm::clamp(glm::ivec2(glm::ceil(extent * wanted)), glm::ivec2(1), glm::ivec2(kMapMaxPixels));
    // A picture already as large as it may be is kept however sharp the view would like it.
    map.density = map.pixels.x == kMapMaxPixels || map.pixels.y == kMapMaxPixels ? 1e30f : wanted;

    const bool complete = MakeDrawTarget(map.pixels, GL_LINEAR, map.texture, map.depth, map.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // A driver that cannot draw into the picture draws the view whole, as before.
        ReleaseMap(map);
        map.unusable = true;
        return;
    }

    // The picture lies on the ground as one quad, drawn through the view's own camera.
    MeshData quad;
    for (auto [x, z] :
         {std::pair{map.min.x, map.min.z}, {map.max.x, map.min.z}, {map.max.x, map.max.z}, {map.min.x, map.max.z}}) {
        const glm::vec3 p(x, ground, z);
        const glm::vec2 uv = PicturePixel(map.vp, map.pixels, p) / glm::vec2(map.pixels);
        quad.vertices.push_back({p, {0, 1, 0}, {1, 1, 1, 0}, uv});
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    Upload(map.quad, quad);
    const glm::ivec2 tiles = (map.pixels + kMapTile - 1) / kMapTile;
    for (int i = 0; i < tiles.x * tiles.y; ++i) map.pending.push_back(i);
}

void SceneRenderer::DrawMapTiles(MapPicture& map, const View& view, const std::vector<Terrain*>& terrains, int budget) {
    if (map.pending.empty()) return;
    // The tiles round the view first.
    const int across = (map.pixels.x + kMapTile - 1) / kMapTile;
    const glm::vec2 at = PicturePixel(map.vp, map.pixels, {view.eye.x, map.min.y, view.eye.z});
    const auto distance = [&](int tile) {
        const glm::vec2 centre((float(tile % across) + 0.5f) * kMapTile, (float(tile / across) + 0.5f) * kMapTile);
        return glm::length(centre - at);
    };
    std::sort(map.pending.begin(), map.pending.end(), [&](int a, int b) { return distance(a) < distance(b); });
    gl::BindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    for (; budget > 0 && !map.pending.empty(); --budget) {
        const int tile = map.pending.front();
        map.pending.erase(map.pending.begin());
        const glm::ivec2 lo(tile % across * kMapTile, tile / across * kMapTile);
        const glm::ivec2 size = glm::min(glm::ivec2(kMapTile), map.pixels - lo);
        gl::Viewport(lo.x, lo.y, size.x, size.y);
        gl::Scissor(lo.x, lo.y, size.x, size.y);
        gl::ClearColor(map.background.r, map.background.g, map.background.b, 1);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const View part(view.cam, lo, size, TileCrop(lo, size, map.pixels) * map.vp, map.eye);
        gl::Enable(GL_DEPTH_TEST);
        SetViewUniforms(part);
        DrawPatchPass(part);
        DrawTerrainPass(part, terrains);
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (map.pending.empty()) map.complete = true;
}

void SceneRenderer::DrawMapPicture(const View& view, MapPicture& map, bool covered) {
    gl::BindTexture(GL_TEXTURE_2D, map.texture);
    if (pictureProgram_) {
        // Over the whole view it writes the far depth everywhere, which is what the clear
        // would have left.
        gl::UseProgram(pictureProgram_);
        current_ = -1;
        gl::UniformMatrix4fv(pictureMvp_, 1, GL_FALSE, glm::value_ptr(view.vp));
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_ALWAYS);
        gl::DepthMask(covered ? GL_TRUE : GL_FALSE);
        gl::BindVertexArray(map.quad.vao);
        gl::DrawElements(GL_TRIANGLES, map.quad.count, GL_UNSIGNED_INT, nullptr);
        ++counts_.drawCalls;
        counts_.triangles += map.quad.count / 3;
        gl::DepthFunc(GL_LEQUAL);
        gl::DepthMask(GL_TRUE);
        return;
    }
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::UseProgram(programs_[1].id);
    current_ = 1;
    gl::Uniform1f(programs_[1].uUnlit, 1);
    DrawGpu(map.quad, view.vp, glm::mat4(1), glm::vec4(1), 1);
    gl::Uniform1f(programs_[1].uUnlit, 0);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
}

void SceneRenderer::MapsChanged(glm::vec3 lo, glm::vec3 hi) {
    for (auto& [key, map] : maps_) {
        if (!map.framebuffer) continue;
        if (lo.x < map.min.x || lo.z < map.min.z || hi.x > map.max.x || hi.z > map.max.z) {
            map.density = 0;  // grown past the picture: made again on its next use
            continue;
        }
        glm::vec2 plo(1e30f), phi(-1e30f);
        for (float x : {lo.x, hi.x})
            for (float z : {lo.z, hi.z}) {
                const glm::vec2 p = PicturePixel(map.vp, map.pixels, {x, map.min.y, z});
                plo = glm::min(plo, p), phi = glm::max(phi, p);
            }
        const int across = (map.pixels.x + kMapTile - 1) / kMapTile, down = (map.pixels.y + kMapTile - 1) / kMapTile;
        const glm::ivec2 a =
            glm::clamp(glm::ivec2(glm::floor(plo / float(kMapTile))), glm::ivec2(0), glm::ivec2(across - 1, down - 1));
        const glm::ivec2 b =
            glm::clamp(glm::ivec2(glm::floor(phi / float(kMapTile))), glm::ivec2(0), glm::ivec2(across - 1, down - 1));
        for (int y = a.y; y <= b.y; ++y)
            for (int x = a.x; x <= b.x; ++x)
                if (std::find(map.pending.begin(), map.pending.end(), y * across + x) == map.pending.end())
                    map.pending.push_back(y * across + x);
    }
}

void SceneRenderer::ReleaseMap(MapPicture& map) {
    if (map.framebuffer) gl::DeleteFramebuffers(1, &map.framebuffer);
    if (map.depth) gl::DeleteRenderbuffers(1, &map.depth);
    if (map.texture) gl::DeleteTextures(1, &map.texture);
    Release(map.quad);
    map = MapPicture{};
}

void SceneRenderer::DrawCamera(Camera& cam, glm::ivec2 lo, glm::ivec2 size, const std::vector<MeshRenderer*>& renderers,
                               const std::vector<Terrain*>& terrains) {
    const View view(cam, lo, size, light_ ? kLightDrawDistance : 1.0f);
    MapPicture* map = MapFor(view, terrains);
    if (map) DrawMapTiles(*map, view, terrains, map->complete ? 1 : 2);
    const bool picture = map && map->complete;
    // A picture over the whole view paints every pixel of it, and with its own program lays the
    // far depth too: the view's clear is then left out, or is of its depth only.
    const bool covered = picture && Covers(view.vp, map->min, map->max);
    ClearView(view, !covered ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : pictureProgram_ ? 0 : GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    SetViewUniforms(view);
    if (picture) DrawMapPicture(view, *map, covered);
    // Near things first, so the ground behind them is not shaded twice. Creatures and merged still
    // objects are closed shapes, so their faces turned away from the camera are hidden behind
    // their own near sides: culled, they cost a software renderer nothing. Loose objects may be
    // single planes seen from both sides.
    gl::Enable(GL_CULL_FACE);
    DrawPosedPass(view);
    if (!picture) DrawPatchPass(view);
    gl::Disable(GL_CULL_FACE);
    // Kept between cameras and frames, so handing them on allocates nothing.
    blendedList_.clear();
    markerList_.clear();
    DrawLoosePass(view, renderers, blendedList_, markerList_);
    if (!picture) DrawTerrainPass(view, terrains);
    if (view.main) DrawSky(cam, view.aspect);
    DrawBlendedPass(view, blendedList_);
    DrawMarkerPass(view, markerList_);
    gl::Disable(GL_DEPTH_TEST);
}

void SceneRenderer::ReleaseGoneTerrains(const std::vector<Terrain*>& terrains) {
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        const bool live =
            std::any_of(terrains.begin(), terrains.end(), [&](Terrain* t) { return KeyOf(*t) == it->first; });
        if (live) {
            ++it;
            continue;
        }
        ReleaseChunks(it->second.chunks);
        ReleaseChunks(it->second.uploaded);
        it = terrains_.erase(it);
    }
}

void SceneRenderer::SetFrameState() {
    const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 0.8f, -0.5f));
    for (auto& p : programs_) {
        gl::UseProgram(p.id);
        gl::Uniform3f(p.uLight, light.x, light.y, light.z);
        gl::Uniform1i(p.uTexture, 0);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Enable(GL_SCISSOR_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Meshes wind their outer faces counter-clockwise in the world; the left-handed view and
    // projection turn that clockwise on the screen.
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

std::vector<SceneRenderer::Viewport> SceneRenderer::VisibleViewports(const std::vector<Camera*>& cameras,
                                                                     glm::ivec2 drawable) {
    // Every camera clears its viewport, so one whose viewport (with its frame) a camera drawn
    // after it covers shows nothing: a level's overview camera left on under the follow camera
    // would otherwise cost a whole second picture of the scene each frame.
    std::vector<Viewport> all;
    for (Camera* cam : cameras) {
        const glm::vec2 full(drawable);
        const glm::ivec2 lo =
            glm::ivec2(glm::round(glm::clamp(glm::vec2(cam->rect.x, cam->rect.y), 0.0f, 1.0f) * full));
        const glm::ivec2 hi = glm::ivec2(
            glm::round(glm::clamp(glm::vec2(cam->rect.x + cam->rect.z, cam->rect.y + cam->rect.w), 0.0f, 1.0f) * full));
        const glm::ivec2 size = hi - lo;
        if (size.x <= 0 || size.y <= 0) continue;
        const int border = IsInset(*cam) ? kInsetBorder : 0;
        all.push_back({cam, lo, size, lo - border, hi + border});
    }
    std::vector<Viewport> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Viewport& v = all[i];
        const bool hidden = std::any_of(all.begin() + std::ptrdiff_t(i) + 1, all.end(), [&](const Viewport& w) {
            return w.lo.x <= v.outerLo.x && w.lo.y <= v.outerLo.y && w.lo.x + w.size.x >= v.outerHi.x &&
                   w.lo.y + w.size.y >= v.outerHi.y;
        });
        if (!hidden) seen.push_back(v);
    }
    return seen;
}

int SceneRenderer::Draw(Engine& engine, glm::ivec2 drawable, float viewScale) {
    counts_ = {};
    light_ = engine.lightGraphics;
    gl::Viewport(0, 0, drawable.x, drawable.y);
    gl::ClearColor(0, 0, 0, 1);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready()) return 0;

    std::vector<Camera*> cameras = engine.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->isActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::vector<MeshRenderer*> renderers = engine.FindObjectsOfType<MeshRenderer>();
    std::erase_if(renderers, [](MeshRenderer* r) { return !r->isActiveAndEnabled(); });
    std::vector<Terrain*> terrains = engine.FindObjectsOfType<Terrain>();
    std::erase_if(terrains, [](Terrain* t) { return !t->isActiveAndEnabled(); });

    const double now = engine.time();
    const float dt = lastTime_ < 0 ? 0.0f : float(std::clamp(now - lastTime_, 0.0, 0.25));
    lastTime_ = now;
    UpdateTracking(engine, renderers);
    RebuildBatches(ViewerOf(cameras));
    const std::vector<Viewport> viewports = VisibleViewports(cameras, drawable);
    std::vector<View> views;
    views.reserve(viewports.size());
    for (const Viewport& v : viewports) views.emplace_back(*v.cam, v.lo, v.size, light_ ? kLightDrawDistance : 1.0f);
    BuildPosed(engine, renderers, dt, views);
    ReleaseGoneTerrains(terrains);
    AdvanceTerrains(terrains, ViewerOf(cameras));
    // A picture no view has shown for a while (its camera gone with its scene) is let go.
    for (auto it = maps_.begin(); it != maps_.end();) {
        if (it->second.used + 300 > frame_) {
            ++it;
            continue;
        }
        ReleaseMap(it->second);
        it = maps_.erase(it);
    }

    // Until a new scene's ground is made there is nothing worth a camera's picture.
    if (preparing_) return 0;
    SetFrameState();
    // The full-screen views before the first inset one go into the smaller picture.
    std::size_t small = 0;
    const glm::ivec2 pixels = glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * viewScale)), glm::ivec2(1));
    if (viewScale < 0.999f) {
        while (small < viewports.size() && !IsInset(*viewports[small].cam)) ++small;
        if (small && !BindSmallView(pixels)) small = 0;
    }
    for (std::size_t i = 0; i < viewports.size(); ++i) {
        const Viewport& v = viewports[i];
        if (i < small)
            DrawCamera(*v.cam, {0, 0}, pixels, renderers, terrains);
        else
            DrawCamera(*v.cam, v.lo, v.size, renderers, terrains);
        if (i + 1 == small) StretchSmallView(drawable);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
    return int(viewports.size());
}

}  // namespace quill
