#pragma once
// The OpenGL headers, for the files of src/gfx that call GL. Fixed-function
// calls and GLU exist only on desktop GL (the classic backend); the web
// build has OpenGL ES 3 (WebGL 2) only. Entry points after GL 1.1 are called
// through gfx/gl_functions.h, since not every system's GL library exports
// them.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#endif
