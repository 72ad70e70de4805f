#pragma once
// The OpenGL headers, for the files of src/gfx that call GL. Fixed-function
// calls and GLU exist only on desktop GL (the classic backend).
#include <GL/gl.h>
#include <GL/glu.h>
