/*
 * Forwards the drawing calls to the backend that one file-wide record points at. startDrawing runs
 * the chosen table's start and stores the table only on success; use() then leads each call
 * through that pointer until stopDrawing resets the record. Two functions do more than forward:
 * loadPerspectiveView is composed of other calls, and endFrame also collects GL's errors. The
 * record is a single unlocked global, so threads must not use it at the same time.
 */
#include "gfx/draw.h"

#include "gfx/backend.h"
#include "gfx/draw_error.h"
#include "gfx/gl_api.h"
#include "gfx/gl_version.h"

namespace gfx {

namespace {

// The drawing layer's one record: which backend draws.
struct Drawing {
  Renderer renderer = Renderer::Classic;
  // Set from the beginning, so use() has a table to dereference even before startDrawing.
  const Backend* backend = &classicBackend();
  bool canDiscard = false;  // the context has GL_RASTERIZER_DISCARD
};

// Desktop OpenGL 3.0 or later, or OpenGL ES 3.0 or later ("OpenGL ES 3.0 …").
bool versionCanDiscard() {
  // glGetString returns null when it fails, as without a current context, so the pointer is tested
  // before parsing, and major is read only after a successful parse. A major version of 2 gives
  // false, 3 gives true.
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  GlVersion version;
  return text && parseGlVersion(text, version) && version.major >= 3;
}

Drawing drawing;

const Backend& use() { return *drawing.backend; }

}  // namespace

bool startDrawing(Renderer renderer, std::string& error) {
  const Backend& backend = renderer == Renderer::Shader ? shaderBackend() : classicBackend();
  // A failed start returns before the record changes, so the previous renderer stays active and
  // the caller can try another one.
  if (!backend.start(error)) return false;
  drawing.renderer = renderer;
  drawing.backend = &backend;
  // Asked once here, while the context is known to be current, so that later queries cost no GL
  // call.
  drawing.canDiscard = versionCanDiscard();
  return true;
}

void stopDrawing() {
  // Must precede the reset, which overwrites the pointer that use() follows; afterwards the wrong
  // backend would be stopped.
  use().stop();
  drawing = Drawing{};
}

Renderer activeRenderer() { return drawing.renderer; }

const char* rendererName(Renderer renderer) { return renderer == Renderer::Shader ? "shader" : "classic"; }

// The match is exact and case-sensitive, so "Shader" fails. On failure the caller's renderer keeps
// its value.
bool parseRenderer(const std::string& text, Renderer& renderer) {
  if (text == "classic") {
    renderer = Renderer::Classic;
    return true;
  }
  if (text == "shader") {
    renderer = Renderer::Shader;
    return true;
  }
  return false;
}

Renderer defaultRenderer() { return Renderer::Shader; }

void matrixMode(MatrixStack stack) { use().matrixMode(stack); }
void pushMatrix() { use().pushMatrix(); }
void popMatrix() { use().popMatrix(); }
void loadIdentity() { use().loadIdentity(); }
void loadMatrix(const float matrix[16]) { use().loadMatrix(matrix); }
void modelViewMatrix(float matrix[16]) { use().modelViewMatrix(matrix); }
// The float and double overloads lead to separate entries, so values reach the backend in the
// precision the caller used.
void translate(float x, float y, float z) { use().translatef(x, y, z); }
void translate(double x, double y, double z) { use().translated(x, y, z); }
void rotate(float angle, float x, float y, float z) { use().rotatef(angle, x, y, z); }
void rotate(double angle, double x, double y, double z) { use().rotated(angle, x, y, z); }
void scale(float x, float y, float z) { use().scalef(x, y, z); }
void perspective(double fovy, double aspect, double zNear, double zFar) {
  use().perspective(fovy, aspect, zNear, zFar);
}
void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ) {
  use().lookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

// perspective multiplies the current matrix, hence the identity before it. Ending on the
// model-view stack makes the translate, rotate or lookAt calls that follow act there and not on
// the projection.
void loadPerspectiveView(double fovy, double aspect, double zNear, double zFar) {
  matrixMode(MatrixStack::Projection);
  loadIdentity();
  perspective(fovy, aspect, zNear, zFar);
  matrixMode(MatrixStack::ModelView);
  loadIdentity();
}

void begin(Primitive primitive) { use().begin(primitive); }
void end() { use().end(); }
void colour(float r, float g, float b) { use().colour3(r, g, b); }
void colour(float r, float g, float b, float a) { use().colour4(r, g, b, a); }
void texCoord(float s, float t) { use().texCoord(s, t); }
void vertex(float x, float y, float z) { use().vertex3(x, y, z); }
void vertex(float x, float y) { use().vertex2(x, y); }

void enable(Capability capability) { use().enable(capability); }
void disable(Capability capability) { use().disable(capability); }
bool isEnabled(Capability capability) { return use().isEnabled(capability); }
void blendFunc(BlendFactor source, BlendFactor destination) { use().blendFunc(source, destination); }
void depthFunc(DepthFunc func) { use().depthFunc(func); }
void bindTexture(uint32_t name) { use().bindTexture(name); }
void linearFiltering() { use().linearFiltering(); }
void deleteTexture(uint32_t name) { use().deleteTexture(name); }
void pushState() { use().pushState(); }
void popState() { use().popState(); }
void smoothShading() { use().smoothShading(); }
void nicestPerspective() { use().nicestPerspective(); }

void clearColour(float r, float g, float b, float a) { use().clearColour(r, g, b, a); }
void clearDepth(double depth) { use().clearDepth(depth); }
void clear(unsigned bits) { use().clear(bits); }
void viewport(int x, int y, int width, int height) { use().viewport(x, y, width, height); }
void endFrame() {
  // The backend draws what it still holds before the flags are read, so faults of those last draws
  // are reported with this frame.
  use().endFrame();
  checkDrawErrors("endFrame");
}
void flush() { use().flush(); }
void finish() { use().finish(); }

bool canDiscardRasterization() { return drawing.canDiscard; }

}  // namespace gfx
