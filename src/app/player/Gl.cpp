#include "app/player/Gl.h"

#include <SDL.h>

namespace quill::gl {

#define QUILL_GL_DEFINE(type, name) type name = nullptr;
QUILL_GL_FUNCTIONS(QUILL_GL_DEFINE)
#undef QUILL_GL_DEFINE

Expected<void> Load() {
#define QUILL_GL_LOAD(type, name)                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) return SourceError{.message = "the OpenGL driver lacks gl" #name};
    QUILL_GL_FUNCTIONS(QUILL_GL_LOAD)
#undef QUILL_GL_LOAD
    return {};
}

namespace {

// The lines that open every shader on this target. Bodies use only what GLSL 3.30 and GLSL ES
// 3.00 share and say nothing of version or precision, so a target differs only here.
const char* Preamble(GLenum kind) {
#ifdef __EMSCRIPTEN__
    // WebGL 2 speaks GLSL ES 3.00, which names its precision; colour work in the fragment
    // shaders is fine at medium precision, which is cheaper on a phone.
    return kind == GL_FRAGMENT_SHADER ? "#version 300 es\nprecision mediump float;\nprecision highp int;\n"
                                      : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    (void)kind;
    return "#version 330 core\n";
#endif
}

// The shader, or the driver's message when it does not compile.
Expected<GLuint> Compile(GLenum kind, const char* body, const char* defines) {
    const char* sources[] = {Preamble(kind), defines, body};
    GLuint shader = CreateShader(kind);
    ShaderSource(shader, 3, sources, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetShaderInfoLog(shader, sizeof log, nullptr, log);
        DeleteShader(shader);
        return SourceError{.message = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                      " shader does not compile: " + log};
    }
    return shader;
}

}  // namespace

Expected<GLuint> BuildProgram(const char* vertexBody, const char* fragmentBody, const char* defines) {
    const Expected<GLuint> vs = Compile(GL_VERTEX_SHADER, vertexBody, defines);
    if (!vs) return vs.error();
    const Expected<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, defines);
    if (!fs) {
        DeleteShader(*vs);
        return fs.error();
    }
    const GLuint program = CreateProgram();
    AttachShader(program, *vs);
    AttachShader(program, *fs);
    LinkProgram(program);
    DeleteShader(*vs);
    DeleteShader(*fs);
    GLint ok = 0;
    GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetProgramInfoLog(program, sizeof log, nullptr, log);
        DeleteProgram(program);
        return SourceError{.message = std::string("program does not link: ") + log};
    }
    return program;
}

}  // namespace quill::gl
