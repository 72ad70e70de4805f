// The classic backend: every call goes to fixed-function OpenGL 1.x and GLU
// as it is, so the GL sees exactly the call stream the show always sent.
#include "gfx/backend.h"
#include "gfx/gl_api.h"
#include "gfx/gl_enums.h"

namespace gfx {

namespace {

// ModelView leaves the switch for the final return, so every path yields a value. Without a
// default label, a compiler can still warn when a new enumerator has no case.
GLenum glMatrixStack(MatrixStack stack) {
  switch (stack) {
    case MatrixStack::Projection: return GL_PROJECTION;
    case MatrixStack::Texture: return GL_TEXTURE;
    case MatrixStack::ModelView: break;
  }
  return GL_MODELVIEW;
}

GLenum glPrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::QuadStrip: return GL_QUAD_STRIP;
    case Primitive::Triangles: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::Quads: break;
  }
  return GL_QUADS;
}

GLenum glCapability(Capability capability) {
  switch (capability) {
    case Capability::Blend: return GL_BLEND;
    case Capability::Texture2D: return GL_TEXTURE_2D;
    case Capability::DepthTest: return GL_DEPTH_TEST;
    case Capability::CullFace: return GL_CULL_FACE;
    // Contexts older than GL 3.0 may answer this value with GL_INVALID_ENUM;
    // canDiscardRasterization() tells whether it can be used.
    case Capability::RasterizerDiscard: return 0x8C89;  // GL_RASTERIZER_DISCARD (GL 3.0)
    case Capability::AlphaTest: return GL_ALPHA_TEST;
    case Capability::Dither: return GL_DITHER;
    case Capability::Fog: return GL_FOG;
    case Capability::Lighting: return GL_LIGHTING;
    case Capability::ColorMaterial: return GL_COLOR_MATERIAL;
    case Capability::Light0: return GL_LIGHT0;
    case Capability::LogicOp: return GL_LOGIC_OP;
    case Capability::StencilTest: return GL_STENCIL_TEST;
    case Capability::Texture1D: break;
  }
  return GL_TEXTURE_1D;
}

// Nothing has to be created, so starting cannot fail and the error text stays as it was.
bool start(std::string&) { return true; }
void stop() {}

void matrixMode(MatrixStack stack) { glMatrixMode(glMatrixStack(stack)); }
// Reads the model-view matrix whichever stack matrixMode has selected.
void modelViewMatrix(float matrix[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, matrix); }

void begin(Primitive primitive) { glBegin(glPrimitive(primitive)); }

void enable(Capability capability) { glEnable(glCapability(capability)); }
void disable(Capability capability) { glDisable(glCapability(capability)); }
bool isEnabled(Capability capability) { return glIsEnabled(glCapability(capability)) == GL_TRUE; }
void blendFunc(BlendFactor source, BlendFactor destination) { glBlendFunc(glFactor(source), glFactor(destination)); }
void depthFunc(DepthFunc func) { glDepthFunc(glDepth(func)); }
void bindTexture(uint32_t name) { glBindTexture(GL_TEXTURE_2D, name); }
// Filters belong to the bound texture object, so bindTexture comes first. GL's default
// minification filter expects mipmaps; GL_LINEAR lets a texture with only its base level be
// sampled.
void linearFiltering() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}
void deleteTexture(uint32_t name) { glDeleteTextures(1, &name); }
// Saves the attribute groups, including the selected matrix mode, but not the matrices themselves.
// GL's attribute stack has a limited depth, so each push needs its glPopAttrib.
void pushState() { glPushAttrib(GL_ALL_ATTRIB_BITS); }
void smoothShading() { glShadeModel(GL_SMOOTH); }
void nicestPerspective() { glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); }

// The GL has drawn every call already.
void endFrame() {}

// Translates the layer's own bits into GL's: 3 clears colour and depth together, and 0 gives an
// empty mask that clears nothing.
void clear(unsigned bits) {
  GLbitfield mask = 0;
  if (bits & kClearColour) mask |= GL_COLOR_BUFFER_BIT;
  if (bits & kClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
  glClear(mask);
}

// The entries stand in the order of Backend's members. GL and GLU functions whose signatures match
// go in directly; the wrappers above exist where an enum must be translated, a constant supplied
// or nothing done.
const Backend kClassic = {
    start,
    stop,
    matrixMode,
    glPushMatrix,
    glPopMatrix,
    glLoadIdentity,
    glLoadMatrixf,
    modelViewMatrix,
    glTranslatef,
    glTranslated,
    glRotatef,
    glRotated,
    glScalef,
    gluPerspective,
    gluLookAt,
    begin,
    glEnd,
    glColor3f,
    glColor4f,
    glTexCoord2f,
    glVertex3f,
    glVertex2f,
    enable,
    disable,
    isEnabled,
    blendFunc,
    depthFunc,
    bindTexture,
    linearFiltering,
    deleteTexture,
    pushState,
    glPopAttrib,
    smoothShading,
    nicestPerspective,
    glClearColor,
    glClearDepth,
    clear,
    glViewport,
    glFlush,
    glFinish,
    endFrame,
};

}  // namespace

const Backend& classicBackend() { return kClassic; }

}  // namespace gfx
