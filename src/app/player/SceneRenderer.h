#pragma once
// Draws the 3D scene: every enabled camera by depth into its viewport, each mesh renderer's
// primitive with one fixed sun light, its colour and, when given, its texture.
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "app/player/Gl.h"
#include "app/player/TextureLibrary.h"

namespace quill {

class Engine;

class SceneRenderer {
public:
    explicit SceneRenderer(TextureLibrary& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    bool ready() const { return programs_[0].id && programs_[1].id; }

    // Clears the drawable, then draws the cameras; returns how many cameras drew.
    int Draw(Engine& engine, glm::ivec2 drawable);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    void BuildMeshes();
    const Mesh* MeshFor(const std::string& shape) const;

    TextureLibrary& textures_;
    // Untextured and textured meshes use separate programs, so plain shapes skip the texture
    // fetch that a software renderer pays for on every pixel.
    struct Program {
        GLuint id = 0;
        GLint uMvp = -1, uModel = -1, uNormal = -1, uColor = -1, uEye = -1, uLight = -1, uUvOffset = -1, uTexture = -1;
    };
    Program programs_[2];
    std::map<std::string, Mesh> meshes_;
};

}  // namespace quill
