/*
 * Turns a pair of GLSL bodies into a linked program and sends the driver's complaints to the log.
 * Build runs both stages through Compile, which puts the header chosen by IsEs before the body,
 * then links and swaps the result into the object. GlCheck::Errors empties GL's error queue for
 * callers elsewhere. Everything here needs a current GL context.
 */
#include "engine/render/gl/GlProgram.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

GLuint Compile(std::string_view name, GLenum stage, std::string_view body) {
    const std::string header = GlProgram::IsEs()
                                   ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                                   : "#version 330 core\n";
    // GLSL wants the version directive ahead of any other code, so a body's own #define lines must
    // come after this header.
    const std::string text = header + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing zero. With no log at all, one zeroed byte remains
        // and data() is still a valid empty string.
        std::vector<char> message(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, message.data());
        Log::Error("Shader \"{}\" ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   message.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool GlCheck::Errors(std::string_view where) {
    bool clean = true;
    // One call may return just one of several pending flags, so it loops until none is left.
    // Errors raised earlier by other code are logged under this label too.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        Log::Error("GL error 0x{:04x} in {}", static_cast<unsigned>(e), where);
        clean = false;
    }
    return clean;
}

bool GlProgram::IsEs() {
    // Asked of the current context every time: a process may open a desktop context and later a
    // GLES one (the tests draw through both).
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strstr(version, "OpenGL ES") != nullptr;
}

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex stage failed, so one run logs the errors of both.
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // GL keeps attached shaders alive until the program itself is deleted, so dropping our handles
    // here is enough.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(linked, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> message(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(linked, length, nullptr, message.data());
        Log::Error("Shader \"{}\" does not link: {}", name, message.data());
        glDeleteProgram(linked);
        return false;
    }
    // Reached after a successful link, so a failed rebuild leaves the previous program in use.
    if (program) glDeleteProgram(program);
    program = linked;
    return true;
}

} // namespace Engine
