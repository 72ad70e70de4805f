#pragma once
// The shader backend's one program: positions already in clip space, colour
// times texture (modulate) or colour alone, as the fixed pipeline draws.
// Internal to src/gfx.
#include <string>

#include "gfx/gl_functions.h"

namespace gfx {

// Vertex attribute locations, bound before linking.
enum : GLuint { kPositionAttribute = 0, kColourAttribute = 1, kTexCoordAttribute = 2 };

struct ShaderProgram {
  GLuint program = 0;
  GLint texturedLocation = -1;  // int uniform: 1 modulates by the texture on unit 0
};

// Compiles and links the program for GLSL "#version 330 core" (desktop) or
// "#version 300 es" (es). False with `error` holding the stage and the
// driver's log on one line.
bool makeShaderProgram(const GlFunctions& gl, bool es, ShaderProgram& made, std::string& error);

}  // namespace gfx
