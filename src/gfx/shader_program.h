#pragma once
// The shader backend's programs: positions already in clip space, and the
// colour alone or the colour times the texture (modulate), as the fixed
// pipeline draws. Two programs from one source rather than a branch, so that
// untextured draws never sample. Internal to src/gfx.
#include <string>

#include "gfx/gl_functions.h"

namespace gfx {

// Vertex attribute locations, bound before linking.
enum : GLuint { kPositionAttribute = 0, kColourAttribute = 1, kTexCoordAttribute = 2 };

// Compiles and links one program for GLSL "#version 330 core" (desktop) or
// "#version 300 es" (es); `textured` modulates by the texture on unit 0.
// Returns its name, or 0 with `error` holding the stage and the driver's log
// on one line.
GLuint makeShaderProgram(const GlFunctions& gl, bool es, bool textured, std::string& error);

}  // namespace gfx
