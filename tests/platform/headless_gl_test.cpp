#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "support/gl_fixture.h"

namespace {

using HeadlessGlTest = GlTest;

// The offscreen context must be a compatibility context: immediate mode
// draws, and the picture reads back.
TEST_F(HeadlessGlTest, ImmediateModeDrawsAndReadsBack) {
  glViewport(0, 0, 800, 600);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex2f(-0.5f, -0.5f);
  glVertex2f(0.5f, -0.5f);
  glVertex2f(0.5f, 0.5f);
  glVertex2f(-0.5f, 0.5f);
  glEnd();
  unsigned char centre[4] = {}, corner[4] = {};
  glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[2], 0);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[2], 255);
}

// Headless contexts of the shader renderer's profiles, one per test (so one
// per process under ctest: Mesa's EGL has been seen to answer a second
// request in the same process with the first one's kind of context).
//
// For the desktop 3.3 core request Mesa's EGL has also been seen to answer
// with a 4.5 compatibility context (SDL's request attributes were core 3.3
// then); that context runs the shader renderer as well, so what is required
// is desktop OpenGL 3.3 or later.
std::string versionOfNewContext(platform::GlProfile profile) {
  platform::HeadlessGl gl;
  std::string error;
  if (!platform::createHeadlessGl(gl, 16, 16, error, profile)) return "no context: " + error;
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  platform::destroyHeadlessGl(gl);
  return version;
}

TEST(HeadlessGlProfileTest, Core33RequestGivesDesktopGl33OrLater) {
  const std::string version = versionOfNewContext(platform::GlProfile::Core33);
  int major = 0, minor = 0;
  ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d", &major, &minor), 2) << version;
  EXPECT_GE(major * 10 + minor, 33) << version;
}

TEST(HeadlessGlProfileTest, Es30RequestGivesOpenGlEs3) {
  const std::string version = versionOfNewContext(platform::GlProfile::Es30);
  EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
}

}  // namespace
