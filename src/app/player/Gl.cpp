#include "app/player/Gl.h"

#include <SDL.h>

namespace quill::gl {

#define QUILL_GL_DEFINE(type, name) type name = nullptr;
QUILL_GL_FUNCTIONS(QUILL_GL_DEFINE)
#undef QUILL_GL_DEFINE

bool Load(const char** missing) {
#define QUILL_GL_LOAD(type, name)                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        if (missing) *missing = "gl" #name;                           \
        return false;                                                 \
    }
    QUILL_GL_FUNCTIONS(QUILL_GL_LOAD)
#undef QUILL_GL_LOAD
    return true;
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

GLuint Compile(GLenum kind, const char* body, const char* defines, std::string* error) {
    const char* sources[] = {Preamble(kind), defines, body};
    GLuint shader = CreateShader(kind);
    ShaderSource(shader, 3, sources, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = log;
        DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string* error, const char* defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, defines, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, defines, error);
    if (!fs) {
        DeleteShader(vs);
        return 0;
    }
    const GLuint program = CreateProgram();
    AttachShader(program, vs);
    AttachShader(program, fs);
    LinkProgram(program);
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = log;
        DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace quill::gl
