#pragma once
// The show's drawing vocabulary: the small part of a fixed-function pipeline
// the show uses, as plain functions over one drawing record.
//
// Two backends draw it:
//   Renderer::Classic  forwards every call to fixed-function OpenGL 1.x and
//                      GLU, in order and with the same values: the reference
//                      path the show was first drawn with.
//   Renderer::Shader   keeps the matrices and the state itself, computes
//                      them as GL and GLU define them, and records the
//                      vertices in one batch for as long as the state they
//                      are drawn with stays the same; then (and at a clear,
//                      flush, finish or endFrame) it uploads the batch into
//                      its one vertex and one index buffer, replacing their
//                      contents, and draws it as indexed triangles with one
//                      small shader (GL 3.3 core, OpenGL ES 3.0, WebGL 2).
//                      So a frame uploads once per change of the state it
//                      draws with, not once in all.
//
// Every call needs a current GL context and startDrawing() first. Matrices
// are column-major, angles in degrees, colours 0 .. 1 (values outside are
// clamped when drawn, as GL does).
#include <cstdint>
#include <string>

namespace gfx {

enum class Renderer { Classic, Shader };

enum class MatrixStack { ModelView, Projection, Texture };

enum class Primitive { Quads, QuadStrip, Triangles, TriangleStrip };

enum class BlendFactor { Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha };

// Switches the show turns on and off. The fixed-function-only ones (lighting,
// fog, …) are kept so that the classic path sends exactly what it always
// sent; the shader backend has none of those features and keeps them off.
enum class Capability {
  Blend,
  Texture2D,
  DepthTest,
  CullFace,
  RasterizerDiscard,
  // Fixed-function only; the show keeps them off.
  AlphaTest,
  Dither,
  Fog,
  Lighting,
  ColorMaterial,
  Light0,
  LogicOp,
  StencilTest,
  Texture1D,
};

enum class DepthFunc { Less, LessEqual, Always };

// Which buffers clear() clears.
enum ClearBits : unsigned { kClearColour = 1u, kClearDepth = 2u };

// ---- Start and stop -----------------------------------------------------

// Chooses the backend for the current GL context and makes what it needs
// (shader program, buffers). False with `error` set when the backend cannot
// run on this context (the caller may fall back to Classic).
bool startDrawing(Renderer renderer, std::string& error);

// Releases what startDrawing made; the context must still be current.
void stopDrawing();

// The backend chosen by the last startDrawing (Classic before any).
Renderer activeRenderer();

// "classic" or "shader".
const char* rendererName(Renderer renderer);

// Parses "classic" or "shader"; false for anything else.
bool parseRenderer(const std::string& text, Renderer& renderer);

// The renderer used when none is asked for.
Renderer defaultRenderer();

// ---- Matrices -----------------------------------------------------------

void matrixMode(MatrixStack stack);
void pushMatrix();
void popMatrix();
void loadIdentity();
void loadMatrix(const float matrix[16]);
// The current model-view matrix (what glGetFloatv reads).
void modelViewMatrix(float matrix[16]);
void translate(float x, float y, float z);
void translate(double x, double y, double z);
void rotate(float angleDegrees, float x, float y, float z);
void rotate(double angleDegrees, double x, double y, double z);
void scale(float x, float y, float z);
// Multiplies the current matrix by a perspective projection: vertical field
// of view in degrees, aspect width / height, near and far > 0.
void perspective(double fovyDegrees, double aspect, double zNear, double zFar);
// Multiplies the current matrix by a view from eye towards centre with up.
void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
            double upX, double upY, double upZ);
// A fresh projection: the projection stack's top becomes perspective(...)
// alone, then the model-view stack is selected with its top the identity.
void loadPerspectiveView(double fovyDegrees, double aspect, double zNear, double zFar);

// ---- Vertices -----------------------------------------------------------

void begin(Primitive primitive);
void end();
void colour(float r, float g, float b);  // alpha 1
void colour(float r, float g, float b, float a);
void texCoord(float s, float t);
void vertex(float x, float y, float z);
void vertex(float x, float y);  // z 0

// ---- State --------------------------------------------------------------

void enable(Capability capability);
void disable(Capability capability);
bool isEnabled(Capability capability);
void blendFunc(BlendFactor source, BlendFactor destination);
void depthFunc(DepthFunc func);
// Binds a texture name from gfx/texture.h (0: none; drawing is then untextured).
void bindTexture(uint32_t name);
// Sets linear minification and magnification on the bound texture.
void linearFiltering();
// Deletes a texture name from gfx/texture.h (0: nothing). Deleting the bound
// texture leaves none bound, as in GL.
void deleteTexture(uint32_t name);

// Saves every piece of state above (switches, blend and depth functions,
// bound texture, current colour and texture coordinate, matrix mode, clear
// colour, viewport) and restores it: pushState/popState pair like a stack.
void pushState();
void popState();

// Fixed-function quality settings the show asks for at start-up: smooth
// shading and nicest perspective correction. The shader backend always draws
// that way.
void smoothShading();
void nicestPerspective();

// ---- Frame --------------------------------------------------------------

void clearColour(float r, float g, float b, float a);
void clearDepth(double depth);
void clear(unsigned bits);
void viewport(int x, int y, int width, int height);
// Draws what is still recorded, without glFlush: call before the frame is
// shown or read back. The classic path sends nothing (the GL has every call).
// Then reads GL's error flags once into the drawing layer's error
// (gfx/draw_error.h).
void endFrame();
// Sends what is recorded to the GL (glFlush); finish() also waits for it.
void flush();
void finish();

// Whether the context drawing started on can switch rasterisation off
// (RasterizerDiscard: desktop OpenGL 3.0 or OpenGL ES 3.0 and later). Decided
// once in startDrawing; false before it.
bool canDiscardRasterization();

}  // namespace gfx
