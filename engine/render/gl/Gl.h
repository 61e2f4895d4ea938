#pragma once

// The one place the renderer includes GL from. Desktop builds use the OpenGL 3.3 core profile;
// a phone build defines QUORVANE_GLES and gets OpenGL ES 3.0, whose functions have the same names.
// The renderer only uses what both have: vertex array objects, instanced arrays, framebuffer
// objects, plain uniforms, `texture()` sampling, explicit attribute locations and occlusion
// queries of whether any sample passed.
#if defined(QUORVANE_GLES)
#include <GLES3/gl3.h>
// Desktop GL's blue-first pixel order, named so that shared code compiles; a GLES context never
// takes the paths that pass it (see GlProgram::IsEs).
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string_view>

namespace Engine::GlCheck {

/// Logs any pending GL errors with `where` and returns whether there were none.
bool Errors(std::string_view where);

} // namespace Engine::GlCheck
