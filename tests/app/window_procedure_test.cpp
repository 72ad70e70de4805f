// The window's message handler: key table, active flag, close, the system
// commands it swallows, and the view it sets on a size message.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/gl_window.h"
#include "app/show_state.h"
#include "support/gl_fixture.h"

namespace {

using platform::MessageType;

int64_t send(MessageType type, uint64_t first, int64_t second = 0) {
  return app::windowProcedure(nullptr, type, first, second);
}

TEST(WindowProcedure, KeyTableFollowsKeyDownAndUp) {
  for (int code : {platform::kKeyEscape, int('A'), 0, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(send(MessageType::KeyDown, code), 0);
    EXPECT_TRUE(app::show().keys[code]);
    send(MessageType::KeyDown, code);  // auto-repeat keeps it down
    EXPECT_TRUE(app::show().keys[code]);
    EXPECT_EQ(send(MessageType::KeyUp, code), 0);
    EXPECT_FALSE(app::show().keys[code]);
  }
  // Codes outside the table change nothing.
  send(MessageType::KeyDown, 256);
  send(MessageType::KeyDown, 0x10000 + platform::kKeyEscape);
  EXPECT_FALSE(app::show().keys[platform::kKeyEscape]);
}

TEST(WindowProcedure, ActiveMeansNotMinimised) {
  struct Case {
    const char* what;
    uint64_t first;
    bool active;
  };
  const Case cases[] = {
      {"minimised", platform::kActivateInactive | (1u << 16), false},
      {"restored and active", platform::kActivateActive, true},
      {"deactivated, not minimised", platform::kActivateInactive, true},
      {"activated while minimised", platform::kActivateActive | (1u << 16), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(send(MessageType::Activate, c.first), 0);
    EXPECT_EQ(app::show().active, c.active);
  }
  app::show().active = true;
}

TEST(WindowProcedure, CloseQueuesTheQuitMessageWithCodeZero) {
  platform::Message message;
  while (platform::peekMessage(message)) {
  }
  EXPECT_EQ(send(MessageType::Close, 0), 0);
  ASSERT_TRUE(platform::peekMessage(message));
  EXPECT_EQ(message.type, MessageType::Quit);
  EXPECT_EQ(message.first, 0u);
  EXPECT_FALSE(platform::peekMessage(message));
}

class WindowProcedureGl : public GlTest {};

TEST_F(WindowProcedureGl, SwallowsOnlyTheScreenSaverAndMonitorPowerCommands) {
  struct Case {
    uint64_t command;
    bool saverAllowed;  // passed on to the default handler, which lets the saver start
  };
  const Case cases[] = {
      {platform::kSystemCommandScreenSave, false},
      {platform::kSystemCommandMonitorPower, false},
      {platform::kSystemCommandScreenSave | 2, true},  // compared as a whole: passed on
      {0xF060, false},  // any other command is passed on and leaves the saver alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SDL_DisableScreenSaver();
    EXPECT_EQ(send(MessageType::SystemCommand, c.command), 0);
    EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.saverAllowed);
  }
}

void expectMatrix(GLenum which, const GLdouble (&expected)[16]) {
  GLdouble actual[16];
  glGetDoublev(which, actual);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
}

// The projection gluPerspective builds for the aspect.
void perspective(double aspect, GLdouble (&out)[16]) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(45.0, aspect, static_cast<double>(0.1f), 100.0);
  glGetDoublev(GL_PROJECTION_MATRIX, out);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(WindowProcedureGl, SizeSetsViewportFromCornersAndAspectFromTheSize) {
  app::show().frameInfo.windowTopLeft = Vector(30, 30, 0);
  app::show().frameInfo.windowBottomRight = Vector(800, 600, 0);
  struct Case {
    int width, height;
    double aspect;
  };
  const Case cases[] = {{640, 0, 640.0}, {1024, 768, 1024.0 / 768.0}, {794, 571, 794.0 / 571.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    EXPECT_EQ(send(MessageType::Size, 0, c.width | (c.height << 16)), 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 770);  // from the corners, not from the size
    EXPECT_EQ(viewport[3], 570);
    GLdouble expected[16];
    perspective(c.aspect, expected);
    expectMatrix(GL_PROJECTION_MATRIX, expected);
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(GL_MODELVIEW_MATRIX, identity);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
