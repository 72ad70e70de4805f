#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/clamp01.h"
#include "scene/draw_helpers.h"
#include "scene/engine.h"
#include "scene/layers.h"
#include "scene/texture_ids.h"

ClosingAlphas closingPictureAlphas(double time) {
  return ClosingAlphas{
      0.8 * (clamp01((time - 58.0) * 0.3) - clamp01((time - 62.0) * 0.3)),
      0.8 * (clamp01((time - 62.0) * 0.3) - clamp01((time - 66.0) * 0.3)),
      0.8 * (clamp01((time - 67.0) * 0.3) - clamp01((time - 70.0) * 0.3)),
  };
}

namespace {

void drawPicture(Engine& engine, int32_t texture, double alpha, double size) {
  engine.bindTexture(texture);
  glPushMatrix();
  glColor4f(1.0f, 0.8f, 0.8f, static_cast<float>(alpha));
  drawFacingQuad(0.0, size, size);
  glPopMatrix();
}

}  // namespace

void drawClosingPictures(double time, Engine& engine) {
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(0.0, 0.0, 11.0 - (time - 55.0) * 0.4, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);  // moving in
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  const ClosingAlphas alphas = closingPictureAlphas(time);

  // Pass 0 is the shadow at x = 0.1, pass 1 the pictures at x = 0.2: the
  // translations add up.
  for (int pass = 0; pass < 2; ++pass) {
    glTranslatef(0.1f, 0.0f, 0.0f);
    if (pass == 0) {
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawPicture(engine, kClosingPicture1, alphas.a1, 3.0);
    drawPicture(engine, kClosingPicture2, alphas.a2, 2.5);
    drawPicture(engine, kClosingPicture3, alphas.a3, 1.7);
  }
  glPopMatrix();
}
