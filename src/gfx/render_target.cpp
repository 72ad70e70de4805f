#include "gfx/render_target.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/engine.h"

void RenderTarget::create() {
  deviceContext = platform::currentGlDevice();
  renderContext = platform::currentGlContext();
  for (GLenum capability : {GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST, GL_DITHER, GL_FOG,
                            GL_LIGHTING, GL_LOGIC_OP, GL_STENCIL_TEST, GL_TEXTURE_1D,
                            GL_TEXTURE_2D}) {
    glDisable(capability);
  }
}

void RenderTarget::beginView(const Engine& engine) {
  platform::makeGlCurrent(deviceContext, renderContext);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(75.0 + engine.fieldOfViewOffset, 1.0, engine.nearPlane, engine.farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
