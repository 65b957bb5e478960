#include "app/player/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"

namespace quill {
namespace {

const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    vNormal = uNormal * aNormal;
    vUv = aUv + uUvOffset;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Lit from both sides: planes and rings are seen from either face, and the scenes' mirrored
// (left-handed) transforms make winding order an unreliable guide to the front.
const char* const kFragment = R"(
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uLight;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, uLight), 0.0);
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * uColor;
#else
    vec4 base = uColor;
#endif
    fragColor = vec4(base.rgb * (0.45 + 0.55 * diffuse), base.a);
}
)";

struct Vertex {
    glm::vec3 position, normal;
    glm::vec2 uv;
};

struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<unsigned short> indices;
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        const auto base = (unsigned short)vertices.size();
        vertices.push_back({a, n, {0, 1}});
        vertices.push_back({b, n, {1, 1}});
        vertices.push_back({c, n, {1, 0}});
        vertices.push_back({d, n, {0, 0}});
        indices.insert(indices.end(), {base, (unsigned short)(base + 1), (unsigned short)(base + 2), base,
                                       (unsigned short)(base + 2), (unsigned short)(base + 3)});
    }
    // A grid of (u, v) in [0,1]^2 mapped through f to position and normal.
    template <class F>
    void Grid(int nu, int nv, F f) {
        const auto base = (unsigned short)vertices.size();
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                const glm::vec2 uv(float(i) / nu, float(j) / nv);
                auto [p, n] = f(uv);
                vertices.push_back({p, n, uv});
            }
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const auto a = (unsigned short)(base + j * (nu + 1) + i), b = (unsigned short)(a + 1),
                           c = (unsigned short)(a + nu + 1), d = (unsigned short)(c + 1);
                indices.insert(indices.end(), {a, b, d, a, d, c});
            }
    }
};

constexpr float kPi = 3.14159265f;

// Sizes follow the usual engine primitives: a unit cube, a sphere of diameter 1, a cylinder of
// diameter 1 and height 2, a 10 x 10 ground plane; the ring is a hoop of diameter 1 facing z.
Geometry MakeShape(const std::string& shape) {
    Geometry g;
    if (shape == "box") {
        const float h = 0.5f;
        g.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
        g.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
        g.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
        g.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
        g.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
        g.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    } else if (shape == "sphere") {
        g.Grid(24, 16, [](glm::vec2 uv) {
            const float lon = uv.x * 2 * kPi, lat = (uv.y - 0.5f) * kPi;
            const glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            return std::pair{n * 0.5f, n};
        });
    } else if (shape == "cylinder") {
        g.Grid(24, 1, [](glm::vec2 uv) {
            const float a = uv.x * 2 * kPi;
            const glm::vec3 n(std::cos(a), 0, std::sin(a));
            return std::pair{glm::vec3(n.x * 0.5f, uv.y * 2 - 1, n.z * 0.5f), n};
        });
        for (float y : {-1.0f, 1.0f})
            g.Grid(24, 1, [y](glm::vec2 uv) {
                const float a = uv.x * 2 * kPi;
                const float r = 0.5f * uv.y;
                return std::pair{glm::vec3(std::cos(a) * r, y, std::sin(a) * r), glm::vec3(0, y, 0)};
            });
    } else if (shape == "plane") {
        g.Quad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    } else if (shape == "ring") {
        const float major = 0.5f, minor = 0.07f;
        g.Grid(32, 10, [&](glm::vec2 uv) {
            const float a = uv.x * 2 * kPi, b = uv.y * 2 * kPi;
            const glm::vec3 centre(std::cos(a) * major, std::sin(a) * major, 0);
            const glm::vec3 n(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
            return std::pair{centre + n * minor, n};
        });
    }
    return g;
}

}  // namespace

SceneRenderer::SceneRenderer(TextureLibrary& textures) : textures_(textures) {
    for (int i = 0; i < 2; ++i) {
        std::string error;
        Program& p = programs_[i];
        p.id = gl::BuildProgram(kVertex, kFragment, &error, i ? "#define TEXTURED 1\n" : "");
        if (!p.id) {
            std::cerr << "the scene shader does not build: " << error << "\n";
            return;
        }
        p.uMvp = gl::GetUniformLocation(p.id, "uMvp");
        p.uModel = gl::GetUniformLocation(p.id, "uModel");
        p.uNormal = gl::GetUniformLocation(p.id, "uNormal");
        p.uColor = gl::GetUniformLocation(p.id, "uColor");
        p.uEye = gl::GetUniformLocation(p.id, "uEye");
        p.uLight = gl::GetUniformLocation(p.id, "uLight");
        p.uUvOffset = gl::GetUniformLocation(p.id, "uUvOffset");
        p.uTexture = gl::GetUniformLocation(p.id, "uTexture");
    }
    BuildMeshes();
}

SceneRenderer::~SceneRenderer() {
    for (auto& [name, m] : meshes_) {
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ibo);
        gl::DeleteVertexArrays(1, &m.vao);
    }
    for (auto& p : programs_)
        if (p.id) gl::DeleteProgram(p.id);
}

void SceneRenderer::BuildMeshes() {
    for (const char* shape : {"box", "sphere", "cylinder", "plane", "ring"}) {
        const Geometry g = MakeShape(shape);
        Mesh m;
        m.count = GLsizei(g.indices.size());
        gl::GenVertexArrays(1, &m.vao);
        gl::GenBuffers(1, &m.vbo);
        gl::GenBuffers(1, &m.ibo);
        gl::BindVertexArray(m.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(Vertex)), g.vertices.data(),
                       GL_STATIC_DRAW);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * sizeof(unsigned short)), g.indices.data(),
                       GL_STATIC_DRAW);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, position)));
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, normal)));
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, uv)));
        for (GLuint i = 0; i < 3; ++i) gl::EnableVertexAttribArray(i);
        gl::BindVertexArray(0);
        meshes_[shape] = m;
    }
}

const SceneRenderer::Mesh* SceneRenderer::MeshFor(const std::string& shape) const {
    auto it = meshes_.find(shape);
    return it == meshes_.end() ? nullptr : &it->second;
}

int SceneRenderer::Draw(Engine& engine, glm::ivec2 drawable) {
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
    // Opaque first; see-through ones after, without writing depth, so what is behind them shows.
    std::stable_partition(renderers.begin(), renderers.end(), [](MeshRenderer* r) { return r->color.a >= 1; });

    const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 0.8f, -0.5f));
    for (auto& p : programs_) {
        gl::UseProgram(p.id);
        gl::Uniform3f(p.uLight, light.x, light.y, light.z);
        gl::Uniform1i(p.uTexture, 0);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Enable(GL_SCISSOR_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int drawn = 0;
    for (Camera* cam : cameras) {
        const glm::vec2 full(drawable);
        const glm::ivec2 lo =
            glm::ivec2(glm::round(glm::clamp(glm::vec2(cam->rect.x, cam->rect.y), 0.0f, 1.0f) * full));
        const glm::ivec2 hi = glm::ivec2(
            glm::round(glm::clamp(glm::vec2(cam->rect.x + cam->rect.z, cam->rect.y + cam->rect.w), 0.0f, 1.0f) * full));
        const glm::ivec2 size = hi - lo;
        if (size.x <= 0 || size.y <= 0) continue;
        ++drawn;
        gl::Viewport(lo.x, lo.y, size.x, size.y);
        gl::Scissor(lo.x, lo.y, size.x, size.y);
        const glm::vec4 bg = cam->backgroundColor;
        gl::ClearColor(bg.r, bg.g, bg.b, 1);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::Enable(GL_DEPTH_TEST);

        const glm::mat4 viewProjection = cam->ProjectionMatrix(float(size.x) / float(size.y)) * cam->ViewMatrix();
        const glm::vec3 eye = cam->transform().position();
        for (auto& p : programs_) {
            gl::UseProgram(p.id);
            gl::Uniform3f(p.uEye, eye.x, eye.y, eye.z);
        }
        int current = 1;
        bool blending = false;
        for (MeshRenderer* r : renderers) {
            const Mesh* mesh = MeshFor(r->shape);
            if (!mesh) continue;
            if (r->color.a < 1 && !blending) {
                blending = true;
                gl::Enable(GL_BLEND);
                gl::DepthMask(GL_FALSE);
            }
            const glm::mat4 model = r->transform().localToWorld();
            const glm::mat4 mvp = viewProjection * model;
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            const Texture* t = textures_.Find(r->texture);
            const int want = t ? 1 : 0;
            if (want != current) gl::UseProgram(programs_[want].id);
            current = want;
            const Program& p = programs_[current];
            gl::UniformMatrix4fv(p.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
            gl::UniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(model));
            gl::UniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normal));
            gl::Uniform4f(p.uColor, r->color.r, r->color.g, r->color.b, r->color.a);
            if (t) {
                gl::Uniform2f(p.uUvOffset, r->textureOffset.x, r->textureOffset.y);
                gl::BindTexture(GL_TEXTURE_2D, t->id);
            }
            gl::BindVertexArray(mesh->vao);
            gl::DrawElements(GL_TRIANGLES, mesh->count, GL_UNSIGNED_SHORT, nullptr);
        }
        if (blending) {
            gl::Disable(GL_BLEND);
            gl::DepthMask(GL_TRUE);
        }
        gl::Disable(GL_DEPTH_TEST);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
    return drawn;
}

}  // namespace quill
