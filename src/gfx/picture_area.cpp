#include "gfx/picture_area.h"

#include <GL/gl.h>

namespace gfx {

void holdToPicture(const PixelRect& picture) {
  glDisable(GL_SCISSOR_TEST);
  GLfloat colour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(colour[0], colour[1], colour[2], colour[3]);
  glScissor(picture.x, picture.y, picture.width, picture.height);
  glEnable(GL_SCISSOR_TEST);
  glViewport(picture.x, picture.y, picture.width, picture.height);
}

void viewPicture(const PixelRect& picture, bool liftScissor) {
  if (liftScissor) glDisable(GL_SCISSOR_TEST);
  glViewport(picture.x, picture.y, picture.width, picture.height);
}

}  // namespace gfx
