/*
 * A table of function pointers through which drawing calls reach one of two implementations. The
 * user takes a table from classicBackend() or shaderBackend(), runs start, and goes on to the
 * other entries once it has returned true; stop ends the use.
 */
#pragma once
// What a drawing backend provides: one entry per call of gfx/draw.h that
// depends on the backend. Internal to src/gfx.
#include <cstdint>
#include <string>

#include "gfx/draw.h"

namespace gfx {

// The classic table fills this struct by position, so an entry added, moved or removed here needs
// the same change there. Neighbours of equal signature, such as pushMatrix and popMatrix, would
// swap without a compile error.
struct Backend {
  bool (*start)(std::string& error);
  void (*stop)();

  void (*matrixMode)(MatrixStack stack);
  void (*pushMatrix)();
  void (*popMatrix)();
  void (*loadIdentity)();
  void (*loadMatrix)(const float matrix[16]);
  void (*modelViewMatrix)(float matrix[16]);
  void (*translatef)(float x, float y, float z);
  void (*translated)(double x, double y, double z);
  void (*rotatef)(float angle, float x, float y, float z);
  void (*rotated)(double angle, double x, double y, double z);
  void (*scalef)(float x, float y, float z);
  void (*perspective)(double fovy, double aspect, double zNear, double zFar);
  void (*lookAt)(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                 double upX, double upY, double upZ);

  void (*begin)(Primitive primitive);
  void (*end)();
  void (*colour3)(float r, float g, float b);
  void (*colour4)(float r, float g, float b, float a);
  void (*texCoord)(float s, float t);
  void (*vertex3)(float x, float y, float z);
  void (*vertex2)(float x, float y);

  void (*enable)(Capability capability);
  void (*disable)(Capability capability);
  bool (*isEnabled)(Capability capability);
  void (*blendFunc)(BlendFactor source, BlendFactor destination);
  void (*depthFunc)(DepthFunc func);
  void (*bindTexture)(uint32_t name);
  void (*linearFiltering)();
  void (*deleteTexture)(uint32_t name);
  void (*pushState)();
  void (*popState)();
  void (*smoothShading)();
  void (*nicestPerspective)();

  void (*clearColour)(float r, float g, float b, float a);
  void (*clearDepth)(double depth);
  void (*clear)(unsigned bits);
  void (*viewport)(int x, int y, int width, int height);
  void (*flush)();
  void (*finish)();
  void (*endFrame)();
};

// The drawing record keeps the address of the returned table, so both functions must return an
// object that lives until the program ends.
const Backend& classicBackend();
const Backend& shaderBackend();

}  // namespace gfx
