// The shader backend: keeps the matrices and the state itself, transforms
// each vertex on the CPU into clip space, records the vertices into one
// batch and draws it as indexed triangles with one of two small programs
// (colour, or colour times the texture). A draw is issued only when the
// state it is drawn with changes (or on clear, flush, finish, end of frame),
// so matrix changes cost no draw.
#include "gfx/shader_backend.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "gfx/backend.h"
#include "gfx/gl_enums.h"
#include "gfx/gl_functions.h"
#include "gfx/gl_matrix.h"
#include "gfx/gl_version.h"
#include "gfx/shader_batch.h"
#include "gfx/shader_program.h"

namespace gfx {

namespace {

// Capacities: GL's model-view minimum is 32; projection and texture share it
// here (cheap); the state stack is as deep as GL's attribute stack.
constexpr int kMatrixStackDepth = 32;
constexpr int kStateStackDepth = 16;
constexpr size_t kReservedVertices = 1 << 14;

struct MatrixStackRecord {
  std::array<Matrix4, kMatrixStackDepth> entries;
  int top = 0;
};

uint32_t bit(Capability capability) { return 1u << static_cast<unsigned>(capability); }

// Everything pushState saves, with GL's initial values.
struct State {
  uint32_t enabled = bit(Capability::Dither);  // GL starts with dithering on
  BlendFactor blendSource = BlendFactor::One;
  BlendFactor blendDestination = BlendFactor::Zero;
  DepthFunc depthFunc = DepthFunc::Less;
  uint32_t texture = 0;
  std::array<float, 4> colour{1, 1, 1, 1};
  std::array<float, 2> texCoord{0, 0};
  MatrixStack matrixMode = MatrixStack::ModelView;
  std::array<float, 4> clearColour{0, 0, 0, 0};
  double clearDepth = 1.0;
  std::array<int, 4> viewport{0, 0, 0, 0};
};

// The part of the state a batch of triangles is drawn with, reduced to what
// changes pixels: factors only while blending, the texture only while
// texturing with a texture bound, the depth function only while testing.
struct DrawKey {
  bool blend = false;
  BlendFactor source = BlendFactor::One;
  BlendFactor destination = BlendFactor::Zero;
  uint32_t texture = 0;  // 0: untextured
  bool depthTest = false;
  DepthFunc depthFunc = DepthFunc::Less;
  bool cullFace = false;
  bool rasterizerDiscard = false;
  std::array<int, 4> viewport{0, 0, 0, 0};

  bool operator==(const DrawKey& o) const {
    return blend == o.blend && source == o.source && destination == o.destination && texture == o.texture &&
           depthTest == o.depthTest && depthFunc == o.depthFunc && cullFace == o.cullFace &&
           rasterizerDiscard == o.rasterizerDiscard && viewport == o.viewport;
  }
  bool operator!=(const DrawKey& o) const { return !(*this == o); }
};

// What the GL holds now, so that a draw sets only what differs. Each group
// is unknown until first set (the context may come with anything).
struct GlState {
  bool switchesKnown = false;  // the switches, the viewport and the program
  bool blend = false, depthTest = false, cullFace = false, rasterizerDiscard = false;
  bool textured = false;
  std::array<int, 4> viewport{0, 0, 0, 0};
  bool factorsKnown = false;
  BlendFactor source = BlendFactor::One, destination = BlendFactor::Zero;
  bool depthFuncKnown = false;
  DepthFunc depthFunc = DepthFunc::Less;
  bool textureKnown = false;
  uint32_t boundTexture = 0;
  bool clearColourKnown = false;
  std::array<float, 4> clearColour{0, 0, 0, 0};
};

// The shader backend's one record.
struct ShaderDrawing {
  GlFunctions gl;
  bool es = false;  // an OpenGL ES (or WebGL) context
  GLuint plainProgram = 0;     // colour alone
  GLuint texturedProgram = 0;  // colour times the texture
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;

  std::array<MatrixStackRecord, 3> stacks;  // indexed by MatrixStack
  Matrix4 modelViewProjection = identityMatrix();
  bool modelViewProjectionStale = false;
  bool textureMatrixIdentity = true;

  State state;
  std::array<State, kStateStackDepth> savedStates;
  int savedCount = 0;
  bool stackFault = false;

  // Vertices and triangles since the last draw, and what they are drawn with.
  Batch batch;
  DrawKey batchKey;
  bool inPrimitive = false;
  bool discarding = false;  // the primitive is under rasterizer discard: not recorded
  Primitive primitive = Primitive::Quads;
  size_t primitiveStart = 0;

  GlState glState;
  bool started = false;
};

ShaderDrawing drawing;

bool enabled(Capability capability) { return (drawing.state.enabled & bit(capability)) != 0; }

DrawKey currentKey() {
  const State& s = drawing.state;
  DrawKey key;
  key.blend = enabled(Capability::Blend);
  if (key.blend) {
    key.source = s.blendSource;
    key.destination = s.blendDestination;
  }
  key.texture = enabled(Capability::Texture2D) ? s.texture : 0;
  key.depthTest = enabled(Capability::DepthTest);
  if (key.depthTest) key.depthFunc = s.depthFunc;
  key.cullFace = enabled(Capability::CullFace);
  key.rasterizerDiscard = enabled(Capability::RasterizerDiscard);
  key.viewport = s.viewport;
  return key;
}

void setSwitch(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

void bindGlTexture(uint32_t name) {
  GlState& g = drawing.glState;
  if (g.textureKnown && g.boundTexture == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  g.textureKnown = true;
  g.boundTexture = name;
}

// Sets in the GL what `key` says and the GL does not hold yet.
void applyKey(const DrawKey& key) {
  GlState& g = drawing.glState;
  const bool all = !g.switchesKnown;
  if (all || key.blend != g.blend) setSwitch(GL_BLEND, key.blend);
  if (all || key.depthTest != g.depthTest) setSwitch(GL_DEPTH_TEST, key.depthTest);
  if (all || key.cullFace != g.cullFace) setSwitch(GL_CULL_FACE, key.cullFace);
  if (all || key.rasterizerDiscard != g.rasterizerDiscard) {
    setSwitch(GL_RASTERIZER_DISCARD, key.rasterizerDiscard);
  }
  if (all || key.viewport != g.viewport) {
    glViewport(key.viewport[0], key.viewport[1], key.viewport[2], key.viewport[3]);
  }
  const bool textured = key.texture != 0;
  if (all || textured != g.textured) {
    drawing.gl.UseProgram(textured ? drawing.texturedProgram : drawing.plainProgram);
  }
  g.switchesKnown = true;
  g.blend = key.blend;
  g.depthTest = key.depthTest;
  g.cullFace = key.cullFace;
  g.rasterizerDiscard = key.rasterizerDiscard;
  g.viewport = key.viewport;
  g.textured = textured;

  // Factors, depth function and texture matter only while switched on.
  if (key.blend && (!g.factorsKnown || key.source != g.source || key.destination != g.destination)) {
    glBlendFunc(glFactor(key.source), glFactor(key.destination));
    g.factorsKnown = true;
    g.source = key.source;
    g.destination = key.destination;
  }
  if (key.depthTest && (!g.depthFuncKnown || key.depthFunc != g.depthFunc)) {
    glDepthFunc(glDepth(key.depthFunc));
    g.depthFuncKnown = true;
    g.depthFunc = key.depthFunc;
  }
  if (textured) bindGlTexture(key.texture);
}

// Where GL sends what it holds, a run of quads ends (gfx/shader_batch.h):
// measured on Mesa, at any matrix operation but a push, a pop back to the
// same matrix or a load of the same matrix, at a real change of a switch,
// blend or depth function, texture binding or viewport, at a pop of the
// state, at another primitive.
void endQuadRun() { gfx::endQuadRun(drawing.batch); }

// Draws the batch, if any, and empties it (keeping its capacity).
void drawBatch() {
  ShaderDrawing& d = drawing;
  const Batch& b = d.batch;
  if (!b.indices.empty()) {
    applyKey(d.batchKey);
    d.gl.BindVertexArray(d.vertexArray);
    d.gl.BindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
    d.gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(BatchVertex)),
                    b.vertices.data(), GL_STREAM_DRAW);
    d.gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                    b.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
  }
  clearBatch(d.batch);
}

MatrixStackRecord& currentStack() { return drawing.stacks[static_cast<size_t>(drawing.state.matrixMode)]; }
Matrix4& currentMatrix() {
  MatrixStackRecord& stack = currentStack();
  return stack.entries[static_cast<size_t>(stack.top)];
}
const Matrix4& top(MatrixStack which) {
  const MatrixStackRecord& stack = drawing.stacks[static_cast<size_t>(which)];
  return stack.entries[static_cast<size_t>(stack.top)];
}

// Called after every change of the current matrix.
void matrixChanged() {
  endQuadRun();
  switch (drawing.state.matrixMode) {
    case MatrixStack::Texture: drawing.textureMatrixIdentity = top(MatrixStack::Texture) == identityMatrix(); break;
    case MatrixStack::ModelView:
    case MatrixStack::Projection: drawing.modelViewProjectionStale = true; break;
  }
}

// ---- Start and stop -------------------------------------------------------

void releaseGlObjects() {
  ShaderDrawing& d = drawing;
  if (d.vertexArray) d.gl.DeleteVertexArrays(1, &d.vertexArray);
  if (d.vertexBuffer) d.gl.DeleteBuffers(1, &d.vertexBuffer);
  if (d.indexBuffer) d.gl.DeleteBuffers(1, &d.indexBuffer);
  if (d.plainProgram) d.gl.DeleteProgram(d.plainProgram);
  if (d.texturedProgram) d.gl.DeleteProgram(d.texturedProgram);
}

void stop();

bool start(std::string& error) {
  stop();
  bool es = false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no current GL context";
    return false;
  }
  if (!shaderContextSupported(version, es, error)) return false;
  ShaderDrawing& d = drawing;
  if (!loadGlFunctions(d.gl, error)) return false;
  if (es && !d.gl.ClearDepthf) {
    error = "the GL driver has no glClearDepthf";
    return false;
  }
  d.es = es;
  d.plainProgram = makeShaderProgram(d.gl, es, false, error);
  if (!d.plainProgram) return false;
  d.texturedProgram = makeShaderProgram(d.gl, es, true, error);
  if (!d.texturedProgram) {
    releaseGlObjects();
    d = ShaderDrawing{};
    return false;
  }

  d.gl.GenVertexArrays(1, &d.vertexArray);
  d.gl.GenBuffers(1, &d.vertexBuffer);
  d.gl.GenBuffers(1, &d.indexBuffer);
  d.gl.BindVertexArray(d.vertexArray);
  d.gl.BindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
  d.gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.indexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
  d.gl.VertexAttribPointer(kPositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
  d.gl.VertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(BatchVertex, colour)));
  d.gl.VertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(BatchVertex, texCoord)));
  d.gl.EnableVertexAttribArray(kPositionAttribute);
  d.gl.EnableVertexAttribArray(kColourAttribute);
  d.gl.EnableVertexAttribArray(kTexCoordAttribute);

  for (MatrixStackRecord& stack : d.stacks) stack.entries[0] = identityMatrix();
  glGetIntegerv(GL_VIEWPORT, d.state.viewport.data());
  // The GL's own dither switch may differ from the recorded initial value:
  // it draws nothing different on the targets this runs on, so only the
  // record counts.
  d.batch.vertices.reserve(kReservedVertices);
  d.batch.indices.reserve(kReservedVertices * 3 / 2);
  d.started = true;
  return true;
}

void stop() {
  if (!drawing.started) return;
  drawBatch();
  releaseGlObjects();
  drawing = ShaderDrawing{};
}

// ---- Matrices -------------------------------------------------------------

void matrixMode(MatrixStack stack) { drawing.state.matrixMode = stack; }

void pushMatrix() {
  MatrixStackRecord& stack = currentStack();
  if (stack.top + 1 >= kMatrixStackDepth) {
    drawing.stackFault = true;
    return;
  }
  stack.entries[static_cast<size_t>(stack.top + 1)] = stack.entries[static_cast<size_t>(stack.top)];
  ++stack.top;
}

void popMatrix() {
  MatrixStackRecord& stack = currentStack();
  if (stack.top == 0) {
    drawing.stackFault = true;
    return;
  }
  --stack.top;
  // GL sends what it holds only when the matrix popped back differs.
  const Matrix4& popped = stack.entries[static_cast<size_t>(stack.top + 1)];
  if (std::memcmp(popped.data(), currentMatrix().data(), sizeof(Matrix4)) != 0) matrixChanged();
}

void loadIdentity() {
  currentMatrix() = identityMatrix();
  matrixChanged();
}

void loadMatrix(const float matrix[16]) {
  // Loading the matrix the stack holds already is no change, as GL sees it.
  if (std::memcmp(matrix, currentMatrix().data(), sizeof(Matrix4)) == 0) return;
  std::copy(matrix, matrix + 16, currentMatrix().begin());
  matrixChanged();
}

void modelViewMatrix(float matrix[16]) {
  const Matrix4& m = top(MatrixStack::ModelView);
  std::copy(m.begin(), m.end(), matrix);
}

void translatef(float x, float y, float z) {
  translateMatrix(currentMatrix(), x, y, z);
  matrixChanged();
}
void translated(double x, double y, double z) {
  translatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void rotatef(float angle, float x, float y, float z) {
  rotateMatrix(currentMatrix(), angle, x, y, z);
  matrixChanged();
}
void rotated(double angle, double x, double y, double z) {
  rotatef(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void scalef(float x, float y, float z) {
  scaleMatrix(currentMatrix(), x, y, z);
  matrixChanged();
}
void perspective(double fovy, double aspect, double zNear, double zFar) {
  perspectiveMatrix(currentMatrix(), fovy, aspect, zNear, zFar);
  matrixChanged();
}
void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ) {
  lookAtMatrix(currentMatrix(), eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
  matrixChanged();
}

// ---- Vertices -------------------------------------------------------------

void begin(Primitive primitive) {
  ShaderDrawing& d = drawing;
  if (d.inPrimitive) return;  // GL ignores a nested begin
  const DrawKey key = currentKey();
  if (key.rasterizerDiscard) {
    // Nothing of it would reach a pixel: skip the work.
    d.inPrimitive = true;
    d.discarding = true;
    return;
  }
  if (key != d.batchKey) {
    drawBatch();
    d.batchKey = key;
  }
  if (d.modelViewProjectionStale) {
    d.modelViewProjection = multiplied(top(MatrixStack::Projection), top(MatrixStack::ModelView));
    d.modelViewProjectionStale = false;
  }
  d.inPrimitive = true;
  d.primitive = primitive;
  d.primitiveStart = d.batch.vertices.size();
}

void end() {
  ShaderDrawing& d = drawing;
  if (!d.inPrimitive) return;
  d.inPrimitive = false;
  if (d.discarding) {
    d.discarding = false;
    return;
  }
  closePrimitive(d.batch, d.primitive, d.primitiveStart);
}

void colour4(float r, float g, float b, float a) { drawing.state.colour = {r, g, b, a}; }
void colour3(float r, float g, float b) { colour4(r, g, b, 1.0f); }
void texCoord(float s, float t) { drawing.state.texCoord = {s, t}; }

float clamped(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

void vertex3(float x, float y, float z) {
  ShaderDrawing& d = drawing;
  if (!d.inPrimitive || d.discarding) return;
  BatchVertex v;
  transformPoint(d.modelViewProjection, x, y, z, 1.0f, v.position);
  for (int i = 0; i < 4; ++i) v.colour[i] = clamped(d.state.colour[static_cast<size_t>(i)]);
  const float s = d.state.texCoord[0], t = d.state.texCoord[1];
  if (d.textureMatrixIdentity) {
    v.texCoord[0] = s;
    v.texCoord[1] = t;
  } else {
    float st[4];
    transformPoint(top(MatrixStack::Texture), s, t, 0.0f, 1.0f, st);
    const float q = st[3] != 0.0f ? st[3] : 1.0f;
    v.texCoord[0] = st[0] / q;
    v.texCoord[1] = st[1] / q;
  }
  d.batch.vertices.push_back(v);
}

void vertex2(float x, float y) { vertex3(x, y, 0.0f); }

// ---- State ----------------------------------------------------------------

// GL sends what it holds when a switch, a function or a binding really
// changes; setting the same value again changes nothing.
void setEnabled(uint32_t enabledBits) {
  if (enabledBits != drawing.state.enabled) endQuadRun();
  drawing.state.enabled = enabledBits;
}

void enable(Capability capability) { setEnabled(drawing.state.enabled | bit(capability)); }
void disable(Capability capability) { setEnabled(drawing.state.enabled & ~bit(capability)); }
bool isEnabled(Capability capability) { return enabled(capability); }

void blendFunc(BlendFactor source, BlendFactor destination) {
  if (source != drawing.state.blendSource || destination != drawing.state.blendDestination) endQuadRun();
  drawing.state.blendSource = source;
  drawing.state.blendDestination = destination;
}

void depthFunc(DepthFunc func) {
  if (func != drawing.state.depthFunc) endQuadRun();
  drawing.state.depthFunc = func;
}

void bindTexture(uint32_t name) {
  if (name != drawing.state.texture) endQuadRun();
  drawing.state.texture = name;
}

void linearFiltering() {
#if defined(__EMSCRIPTEN__)
  // WebGL has no default texture object: name 0 has no filters to set (and
  // an unbound target draws black either way).
  if (drawing.state.texture == 0) return;
#endif
  bindGlTexture(drawing.state.texture);
  GLint minFilter = 0, magFilter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  if (minFilter == GL_LINEAR && magFilter == GL_LINEAR) return;  // no change, as GL sees it
  // The filters change the texture for draws already recorded too: draw
  // those first.
  drawBatch();
  bindGlTexture(drawing.state.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void deleteTexture(uint32_t name) {
  ShaderDrawing& d = drawing;
  if (name == 0) return;
  // What is recorded with it is drawn while it exists.
  if (d.batchKey.texture == name) drawBatch();
  glDeleteTextures(1, &name);
  // GL's binding falls back to 0, the record's too.
  if (d.glState.boundTexture == name) d.glState.boundTexture = 0;
  if (d.state.texture == name) bindTexture(0);
}

void pushState() {
  ShaderDrawing& d = drawing;
  if (d.savedCount >= kStateStackDepth) {
    d.stackFault = true;
    return;
  }
  d.savedStates[static_cast<size_t>(d.savedCount++)] = d.state;
}

void popState() {
  ShaderDrawing& d = drawing;
  endQuadRun();
  if (d.savedCount == 0) {
    d.stackFault = true;
    return;
  }
  d.state = d.savedStates[static_cast<size_t>(--d.savedCount)];
}

void smoothShading() {}
void nicestPerspective() {}

// ---- Frame ----------------------------------------------------------------

void clearColour(float r, float g, float b, float a) { drawing.state.clearColour = {r, g, b, a}; }
void clearDepth(double depth) { drawing.state.clearDepth = depth; }

void clear(unsigned bits) {
  ShaderDrawing& d = drawing;
  drawBatch();
  // Rasterizer discard drops clears too.
  applyKey(currentKey());
  GlState& g = d.glState;
  GLbitfield mask = 0;
  if (bits & kClearColour) {
    mask |= GL_COLOR_BUFFER_BIT;
    const auto& c = d.state.clearColour;
    if (!g.clearColourKnown || c != g.clearColour) glClearColor(c[0], c[1], c[2], c[3]);
    g.clearColourKnown = true;
    g.clearColour = c;
  }
  if (bits & kClearDepth) {
    mask |= GL_DEPTH_BUFFER_BIT;
    if (d.es) {
      d.gl.ClearDepthf(static_cast<float>(d.state.clearDepth));
    } else {
#if !defined(__EMSCRIPTEN__)
      glClearDepth(d.state.clearDepth);
#endif
    }
  }
  glClear(mask);
}

void viewport(int x, int y, int width, int height) {
  const std::array<int, 4> box{x, y, width, height};
  if (box != drawing.state.viewport) endQuadRun();
  drawing.state.viewport = box;
}

void flush() {
  drawBatch();
  glFlush();
}

void finish() {
  drawBatch();
  glFinish();
}

const Backend kShader = {
    start,
    stop,
    matrixMode,
    pushMatrix,
    popMatrix,
    loadIdentity,
    loadMatrix,
    modelViewMatrix,
    translatef,
    translated,
    rotatef,
    rotated,
    scalef,
    perspective,
    lookAt,
    begin,
    end,
    colour3,
    colour4,
    texCoord,
    vertex3,
    vertex2,
    enable,
    disable,
    isEnabled,
    blendFunc,
    depthFunc,
    bindTexture,
    linearFiltering,
    deleteTexture,
    pushState,
    popState,
    smoothShading,
    nicestPerspective,
    clearColour,
    clearDepth,
    clear,
    viewport,
    flush,
    finish,
    drawBatch,
};

}  // namespace

const Backend& shaderBackend() { return kShader; }

bool shaderContextSupported(const std::string& version, bool& es, std::string& error) {
  GlVersion parsed;
  if (!parseGlVersion(version, parsed)) {
    error = "cannot read the GL version \"" + version + "\"";
    return false;
  }
  es = parsed.es;
  const bool enough = es ? parsed.major >= 3 : (parsed.major > 3 || (parsed.major == 3 && parsed.minor >= 3));
  if (!enough) {
    error = "the shader renderer needs OpenGL 3.3 or OpenGL ES 3.0; the context is \"" + version + "\"";
    return false;
  }
  return true;
}

void shaderTextureBound(uint32_t name) {
  drawing.state.texture = name;
  drawing.glState.textureKnown = true;
  drawing.glState.boundTexture = name;
}

bool shaderStackFault() { return drawing.stackFault; }

}  // namespace gfx
