#pragma once
// The GL entry points after 1.1 that src/gfx calls: buffers (also for
// reading frames back), vertex arrays, shaders. Windows' GL library exports only GL 1.1, so on
// every desktop system they are looked up in the driver when drawing starts;
// the web build calls its GLES 3 functions directly. Internal to src/gfx.
#include <string>

#include "gfx/gl_api.h"

namespace gfx {

// type, name (without the gl prefix)
#define ZENTROVA_GL_FUNCTIONS(X)                               \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
  X(PFNGLDELETESHADERPROC, DeleteShader)                       \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
  X(PFNGLUNIFORM1IPROC, Uniform1i)

// Buffer mapping, for reading frames back: desktop GL only (WebGL 2 maps no
// buffers; the web build leaves these null).
#define ZENTROVA_GL_MAPPING_FUNCTIONS(X)     \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange) \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)

struct GlFunctions {
#define ZENTROVA_GL_FIELD(type, name) type name = nullptr;
  ZENTROVA_GL_FUNCTIONS(ZENTROVA_GL_FIELD)
  ZENTROVA_GL_MAPPING_FUNCTIONS(ZENTROVA_GL_FIELD)
#undef ZENTROVA_GL_FIELD
  // Only where the driver has it (OpenGL 4.1, every ES): ES contexts have no
  // glClearDepth and need this one. Null otherwise.
  PFNGLCLEARDEPTHFPROC ClearDepthf = nullptr;
};

// Fills the table for the current context. False with `error` naming the
// first required entry point the driver lacks.
bool loadGlFunctions(GlFunctions& functions, std::string& error);

}  // namespace gfx
