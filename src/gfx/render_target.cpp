#include "gfx/render_target.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <initializer_list>

void RenderTarget::create() {
  deviceContext = platform::currentGlDevice();
  renderContext = platform::currentGlContext();
  for (GLenum capability : {GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST, GL_DITHER, GL_FOG,
                            GL_LIGHTING, GL_LOGIC_OP, GL_STENCIL_TEST, GL_TEXTURE_1D,
                            GL_TEXTURE_2D}) {
    glDisable(capability);
  }
}

void RenderTarget::beginView(double fieldOfViewOffset, double nearPlane, double farPlane) {
  platform::makeGlCurrent(deviceContext, renderContext);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(75.0 + fieldOfViewOffset, 1.0, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
