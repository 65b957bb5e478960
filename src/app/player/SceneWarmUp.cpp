// The scene renderer's warm-up: every program drawn once in each state its passes use.
#include "app/player/SceneRenderer.h"

namespace quill {

void SceneRenderer::WarmUp() {
    if (!ready()) return;
    // A software driver makes the machine code for a program and its draw state (depth test and
    // writes, blending, the texture's kind, the target's format) at the first draw with them: done
    // here, at start, that work stays out of the first frame of each scene that needs it. One
    // triangle into one pixel, which the next frame clears.
    MeshData triangle;
    triangle.vertices = {{{-1, -1, 0.5f}, {0, 0, 1}, {1, 1, 1, 1}, {0, 0}},
                         {{3, -1, 0.5f}, {0, 0, 1}, {1, 1, 1, 1}, {1, 0}},
                         {{-1, 3, 0.5f}, {0, 0, 1}, {1, 1, 1, 1}, {0, 1}}};
    triangle.indices = {0, 1, 2};
    Gpu gpu;
    Upload(gpu, triangle);
    SetFrameState();
    gl::Viewport(0, 0, 1, 1);
    gl::Scissor(0, 0, 1, 1);
    gl::BindTexture(GL_TEXTURE_2D, textures_.White().id);
    const Counts counted = counts_;
    struct State {
        bool depthTest, depthWrite, blend;
    };
    // Opaque passes, blended ones (shadows, see-through objects) and markers on top.
    const State states[] = {{true, true, false}, {true, false, true}, {false, false, true}};
    for (const State& s : states) {
        s.depthTest ? gl::Enable(GL_DEPTH_TEST) : gl::Disable(GL_DEPTH_TEST);
        gl::DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        s.blend ? gl::Enable(GL_BLEND) : gl::Disable(GL_BLEND);
        for (int program = 0; program < 2; ++program)
            DrawGpu(gpu, glm::mat4(1), glm::mat4(1), glm::vec4(1, 1, 1, s.blend ? 0.5f : 1.0f), program);
    }
    // The sky: behind everything, not writing depth.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::UseProgram(skyProgram_);
    current_ = -1;
    gl::BindVertexArray(gpu.vao);
    gl::DrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    // The stretch of a smaller 3D view (the settings' "3D view"), so switching to it does not stall.
    if (stretchProgram_) {
        gl::Disable(GL_DEPTH_TEST);
        gl::UseProgram(stretchProgram_);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
    }
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
    Release(gpu);
    counts_ = counted;
}

}  // namespace quill
