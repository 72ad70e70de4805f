// The facing quad, the fade-out's darkening and the overlay, on a real
// headless GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "show/fade.h"
#include "scene/draw_helpers.h"
#include "support/gl_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class Drawing : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    glViewport(0, 0, gl_.width, gl_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  // RGB of the back buffer at a point given in normalised device coordinates.
  static void pixelAt(double ndcX, double ndcY, GLubyte (&rgb)[3]) {
    const int x = static_cast<int>((ndcX + 1) * 0.5 * (gl_.width - 1));
    const int y = static_cast<int>((ndcY + 1) * 0.5 * (gl_.height - 1));
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  }
  static void expectGrey(double ndcX, double ndcY, int low, int high) {
    GLubyte rgb[3];
    pixelAt(ndcX, ndcY, rgb);
    for (GLubyte channel : rgb) {
      EXPECT_GE(channel, low) << "at " << ndcX << ", " << ndcY;
      EXPECT_LE(channel, high) << "at " << ndcX << ", " << ndcY;
    }
  }
};

TEST_F(Drawing, FacingQuadDropsRotationAndScaleAndKeepsPosition) {
  glTranslatef(1.5f, -2.0f, -7.0f);
  glRotatef(40.0f, 1.0f, 2.0f, 0.5f);
  glScalef(2.0f, 3.0f, 4.0f);
  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

  const double angle = 30.0, xScale = 2.0, yScale = 0.5;
  drawFacingQuad(angle, xScale, yScale);

  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthAfter, depthBefore);  // pushes nothing

  // Upper 3x3 = scale(2, 0.5, 0) * rotateZ(30 degrees); column-major.
  const double c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
  const double expected[16] = {xScale * c, yScale * s, 0, 0,  -xScale * s, yScale * c, 0, 0,
                               0,          0,          0, 0,  1.5,         -2.0,       -7.0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-5) << "element " << i;
}

TEST_F(Drawing, FacingQuadFacesTheViewerWhereTheModelViewPutsIt) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Turned edge-on and squashed: without the facing step nothing would show.
  glTranslatef(0.5f, 0.0f, 0.0f);
  glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
  glScalef(0.1f, 0.1f, 0.1f);
  const double angle = 45.0, scale = 0.2;
  drawFacingQuad(angle, scale, scale);

  expectGrey(0.5, 0.0, 255, 255);    // centre of the quad
  expectGrey(0.5, 0.27, 255, 255);   // a corner of the diamond points up: 0.2 * sqrt 2
  expectGrey(0.68, 0.18, 0, 0);      // beside the diamond's edge
  expectGrey(0.0, 0.0, 0, 0);        // the origin, where it would be without the offset
}

TEST_F(Drawing, FadeOutMultipliesTheWholePictureByOneMinusFade) {
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  double fadeStart = 10.0;
  const show::FadeLevel half = show::fadeLevel(10.0 + 0.5 / static_cast<double>(0.35f), fadeStart);
  EXPECT_FALSE(half.finished);
  show::drawFadeOut(half.fade);
  for (double x : {-0.99, 0.0, 0.99})
    for (double y : {-0.99, 0.0, 0.99}) expectGrey(x, y, 127, 128);

  // The fade's end: the show has ended, the frame goes no further.
  EXPECT_TRUE(show::fadeLevel(10.0 + 0.9991 / static_cast<double>(0.35f), fadeStart).finished);
}

TEST_F(Drawing, OverlayAdds0Point018ToEveryChannel) {
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  show::drawOverlay();
  for (double x : {-0.99, 0.0, 0.99}) {
    for (double y : {-0.99, 0.0, 0.99}) {
      GLubyte rgb[3];
      pixelAt(x, y, rgb);
      // 0.018 * 255 = 4.59 on top of 51, 102, 153.
      EXPECT_NEAR(rgb[0], 51 + 4.59, 1.0);
      EXPECT_NEAR(rgb[1], 102 + 4.59, 1.0);
      EXPECT_NEAR(rgb[2], 153 + 4.59, 1.0);
    }
  }
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);  // every push popped
  EXPECT_FALSE(glIsEnabled(GL_BLEND));  // attributes restored
}

}  // namespace
