#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/gl/Gl.h"

namespace Engine {

/// A linked GL shader program. The sources are written without a `#version` line: the program
/// prepends the one that fits the context (GLSL 3.30 core, or GLSL ES 3.00 with default
/// precisions), so the same text runs on desktops and phones.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; logs the driver's message and returns false on failure.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    void Use() const { glUseProgram(program); }
    GLuint Id() const { return program; }
    /// -1 when the program has no such uniform (it may have been optimised away).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

    /// True for GLSL ES: the current context is OpenGL ES.
    static bool IsEs();

private:
    GLuint program = 0;
};

} // namespace Engine
