#include "support/gl_fixture.h"

#include <GL/gl.h>

#include "gfx/draw_error.h"

platform::HeadlessGl GlTest::gl_;
std::string GlTest::error_;

void GlTest::SetUpTestSuite() {
  if (!gl_.context && !platform::createHeadlessGl(gl_, 800, 600, error_)) {
    gl_ = platform::HeadlessGl{};
  }
}

// The context stays until the process ends: tearing it down unloads Mesa's
// driver, after which the leak checker can no longer name the driver's own
// allocations (the suppressions match them by library name).
void GlTest::TearDownTestSuite() {}

void GlTest::SetUp() { ASSERT_NE(gl_.context, nullptr) << "no headless GL context: " << error_; }

void GlErrorCheckedTest::SetUp() {
  GlTest::SetUp();
  while (glGetError() != GL_NO_ERROR) {
  }
  gfx::takeDrawError();
}

void GlErrorCheckedTest::TearDown() {
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(gfx::takeDrawError().text, "");
}
