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

GLuint Compile(GLenum kind, const char* body, const char* defines, std::string* error) {
#ifdef __EMSCRIPTEN__
    // WebGL 2 speaks GLSL ES 3.00, which names its precision.
    const char* preamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    const char* preamble = "#version 330 core\n";
#endif
    const char* sources[] = {preamble, defines, body};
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
