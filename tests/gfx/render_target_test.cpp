// The render target on a real GL context: the neutral state after create and
// the window view that beginView leaves.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "gfx/draw_error.h"
#include "gfx/render_target.h"
#include "scene/engine.h"
#include "support/gl_fixture.h"

namespace {

using Matrix = std::array<GLdouble, 16>;

// OpenGL returns matrices column by column, so element 14 is the third row of the fourth column.
Matrix matrix(GLenum which) {
  Matrix m{};
  glGetDoublev(which, m.data());
  return m;
}

GLint matrixMode() {
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  return mode;
}

const GLenum kNeutralCapabilities[] = {GL_ALPHA_TEST, GL_BLEND,    GL_DEPTH_TEST,   GL_DITHER,
                                       GL_FOG,        GL_LIGHTING, GL_LOGIC_OP,     GL_STENCIL_TEST,
                                       GL_TEXTURE_1D, GL_TEXTURE_2D};

// The base fixture supplies gl_ with the window and its current context. Each test gets a new
// target_ and engine_, and calls create() before beginView so that the target has captured that
// context.
class RenderTargetTest : public GlErrorCheckedTest {
 protected:
  // Some other projection, model-view and matrix mode, as a frame may leave.
  static void scrambleMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-3, 5, -1, 2, 0.5, 9);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(1, 2, 3);
    glRotated(30, 0, 1, 0);
    // Leaves the mode on the texture matrix on purpose: a beginView that loaded a matrix without
    // choosing the mode first would change the wrong one, and the checks would see the scrambled
    // values.
    glMatrixMode(GL_TEXTURE);
  }

  RenderTarget target_;
  Engine engine_;
};

TEST_F(RenderTargetTest, CreateCapturesTheCurrentContextAndDisablesTheTenCapabilities) {
  // Of these only GL_DITHER is on in a new context, so without this step a create() that did
  // nothing would pass for nearly all of them.
  for (GLenum capability : kNeutralCapabilities) glEnable(capability);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  ASSERT_TRUE(glIsEnabled(GL_DEPTH_TEST));

  target_.create();
  EXPECT_EQ(target_.deviceContext, gl_.window);
  EXPECT_EQ(target_.renderContext, gl_.context);
  for (GLenum capability : kNeutralCapabilities) {
    EXPECT_FALSE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
  }
}

TEST_F(RenderTargetTest, BeginViewSetsTheWindowPerspectiveAndIdentityModelView) {
  target_.create();
  engine_.fieldOfViewOffset = 0.0;
  engine_.nearPlane = 0.01;
  engine_.farPlane = 50.0;

  // The matrix GLU builds for 75 degrees, aspect 1, 0.01 .. 50.
  glMatrixMode(GL_PROJECTION);
  // gluPerspective multiplies onto the current matrix, so it needs the identity to give the pure
  // perspective matrix.
  glLoadIdentity();
  gluPerspective(75.0, 1.0, 0.01, 50.0);
  const Matrix glu = matrix(GL_PROJECTION_MATRIX);

  scrambleMatrices();
  target_.beginView(engine_.fieldOfViewOffset, engine_.nearPlane, engine_.farPlane);
  const Matrix projection = matrix(GL_PROJECTION_MATRIX);
  // Exact equality is meant: the reference went through the same GLU function and the same
  // context, so both were rounded alike.
  EXPECT_EQ(projection, glu);

  // And the same written out: f = cot(37.5 degrees), column-major.
  const double f = 1.0 / std::tan(37.5 * M_PI / 180.0), n = 0.01, fa = 50.0;
  // Every four values are one column. With these planes f is about 1.3032, element 10 is 50.01 /
  // -49.99, about -1.0004, and element 14 is 1 / -49.99, about -0.0200.
  const Matrix expected = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
  // Needs a tolerance, unlike the comparison with GLU, because GL may store matrices in single
  // precision. The term 1 + |expected| keeps it usable for the zeros as well.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection[i], expected[i], 1e-5 * (1 + std::fabs(expected[i]))) << i;

  EXPECT_EQ(matrixMode(), GL_MODELVIEW);
  const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), identity);
}

TEST_F(RenderTargetTest, BeginViewTwiceEqualsOnceAndFollowsTheEngine) {
  target_.create();
  // The offset is added to 75 degrees, and half of 90 has a cotangent of 1. With planes 1 and 3,
  // element 10 is 4 / -2 = -2 and element 14 is 6 / -2 = -3.
  engine_.fieldOfViewOffset = 15.0;  // 90 degrees: f = 1
  engine_.nearPlane = 1.0;
  engine_.farPlane = 3.0;
  scrambleMatrices();
  target_.beginView(engine_.fieldOfViewOffset, engine_.nearPlane, engine_.farPlane);
  const Matrix projection = matrix(GL_PROJECTION_MATRIX);
  const Matrix modelView = matrix(GL_MODELVIEW_MATRIX);
  EXPECT_NEAR(projection[0], 1.0, 1e-6);
  EXPECT_NEAR(projection[5], 1.0, 1e-6);
  EXPECT_NEAR(projection[10], -2.0, 1e-6);  // (far + near) / (near - far)
  EXPECT_NEAR(projection[14], -3.0, 1e-6);  // 2 far near / (near - far)

  // This call starts from the matrices the first one left. If it multiplied onto them instead of
  // replacing them, element 10 would become (-2)(-2) + (-3)(-1) = 7.
  target_.beginView(engine_.fieldOfViewOffset, engine_.nearPlane, engine_.farPlane);
  EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelView);
  EXPECT_EQ(matrixMode(), GL_MODELVIEW);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), gl_.context);
}

TEST_F(RenderTargetTest, BeginViewMakesTheCapturedContextCurrentAgain) {
  target_.create();
  // Leaves no context current, so beginView has to restore the one stored by create() before any
  // of its GL calls can work.
  ASSERT_EQ(SDL_GL_MakeCurrent(gl_.window, nullptr), 0);
  ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  engine_.nearPlane = 0.01;
  engine_.farPlane = 50.0;
  target_.beginView(engine_.fieldOfViewOffset, engine_.nearPlane, engine_.farPlane);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), gl_.context);
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), gl_.window);
  EXPECT_EQ(matrixMode(), GL_MODELVIEW);
}

TEST_F(RenderTargetTest, AFailedSwitchIsKeptAsTheDrawErrorAndTheContextStays) {
  target_.create();
  // A window without GL: no context can be made current on it.
  SDL_Window* plain = SDL_CreateWindow("no GL", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
  ASSERT_NE(plain, nullptr) << SDL_GetError();
  // Swapped only after create(), so the target keeps a valid context but has a surface that does
  // not fit it.
  target_.deviceContext = plain;
  target_.beginView(engine_.fieldOfViewOffset, engine_.nearPlane, engine_.farPlane);
  const gfx::DrawError error = gfx::takeDrawError();
  // Zero tells a failed context switch from an error raised by OpenGL; the reason is in the text.
  EXPECT_EQ(error.glError, 0u);
  EXPECT_NE(error.text.find("current failed"), std::string::npos) << error.text;
  // The failed switch must leave the old pair current, or later GL calls would run without a
  // context.
  EXPECT_EQ(SDL_GL_GetCurrentContext(), gl_.context);
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), gl_.window);
  // The target still points at this window, so deviceContext must be set back before the next
  // beginView.
  SDL_DestroyWindow(plain);

  // The window's own surface switches again without a fault.
  target_.deviceContext = gl_.window;
  target_.beginView(engine_.fieldOfViewOffset, engine_.nearPlane, engine_.farPlane);
  // Fails if the error taken above were still held, or if the switch back raised a new one.
  EXPECT_EQ(gfx::drawError().text, "");
}

}  // namespace
