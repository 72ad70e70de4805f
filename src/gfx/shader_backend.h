#pragma once
// What the rest of src/gfx tells the shader backend or asks it, beyond the
// Backend table. Internal to src/gfx (and its tests).
#include <cstdint>

namespace gfx {

// GL_TEXTURE_2D now has `name` bound in the GL (texture upload binds its new
// texture directly): the backend's bound texture becomes `name`, as GL's
// binding does on the classic path.
void shaderTextureBound(uint32_t name);

// Whether a push or pop since startDrawing went past the end of a matrix or
// state stack. Like GL, the backend ignores such a call; this is its error
// flag.
bool shaderStackFault();

}  // namespace gfx
