#pragma once
// What the rest of src/gfx tells the shader backend or asks it, beyond the
// Backend table. Internal to src/gfx (and its tests).
#include <cstdint>
#include <string>

namespace gfx {

// GL_TEXTURE_2D now has `name` bound in the GL (texture upload binds its new
// texture directly): the backend's bound texture becomes `name`, as GL's
// binding does on the classic path.
void shaderTextureBound(uint32_t name);

// Whether a context with this GL_VERSION string can run the shader backend:
// desktop OpenGL 3.3 or later (core or compatibility) or OpenGL ES 3.0 or
// later (also WebGL 2, which reports "OpenGL ES 3.0 (WebGL 2.0 …)"). Sets
// `es`; false with a one-line `error` otherwise.
bool shaderContextSupported(const std::string& version, bool& es, std::string& error);

// Whether a push or pop since startDrawing went past the end of a matrix or
// state stack. Like GL, the backend ignores such a call; this is its error
// flag.
bool shaderStackFault();

}  // namespace gfx
