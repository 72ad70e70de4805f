// The window's event handler: key table, active flag, close, the screen
// saver kept off while focused, and the view it sets on a size change.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/gl_window.h"
#include "app/show_state.h"
#include "support/gl_fixture.h"

namespace {

using platform::EventType;
using platform::Key;

app::EventResult send(EventType type, Key key = Key::None, bool minimised = false) {
  platform::Event event;
  event.type = type;
  event.key = key;
  event.minimised = minimised;
  return app::windowProcedure(event);
}

app::EventResult sendSize(int width, int height) {
  platform::Event event;
  event.type = EventType::Resized;
  event.size = {width, height};
  return app::windowProcedure(event);
}

TEST(WindowProcedure, KeyTableFollowsKeyDownAndUp) {
  for (Key key : {Key::Escape, Key::A, Key::F12, Key::Keypad0}) {
    const int index = platform::keyIndex(key);
    SCOPED_TRACE(index);
    EXPECT_EQ(send(EventType::KeyDown, key), app::EventResult::Handled);
    EXPECT_TRUE(app::show().keys[index]);
    send(EventType::KeyDown, key);  // auto-repeat keeps it down
    EXPECT_TRUE(app::show().keys[index]);
    EXPECT_EQ(send(EventType::KeyUp, key), app::EventResult::Handled);
    EXPECT_FALSE(app::show().keys[index]);
  }
}

TEST(WindowProcedure, ActiveMeansNotMinimised) {
  struct Case {
    const char* what;
    EventType type;
    bool minimised;
    bool active;
  };
  const Case cases[] = {
      {"minimised", EventType::Minimised, true, false},
      {"restored", EventType::Restored, false, true},
      {"focus lost, not minimised", EventType::FocusLost, false, true},
      {"focus lost while minimised", EventType::FocusLost, true, false},
      {"focus gained while minimised", EventType::FocusGained, true, false},
      {"focus gained", EventType::FocusGained, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(send(c.type, Key::None, c.minimised), app::EventResult::Handled);
    EXPECT_EQ(app::show().active, c.active);
  }
  app::show().active = true;
}

TEST(WindowProcedure, OnlyACloseRequestQuits) {
  for (EventType type : {EventType::FocusGained, EventType::FocusLost, EventType::Minimised,
                         EventType::Restored, EventType::KeyDown, EventType::KeyUp}) {
    EXPECT_EQ(send(type, Key::Escape), app::EventResult::Handled) << static_cast<int>(type);
  }
  EXPECT_EQ(send(EventType::CloseRequested), app::EventResult::Quit);
  app::show().active = true;
}

class WindowProcedureGl : public GlTest {};

TEST_F(WindowProcedureGl, TheScreenSaverIsOffWhileTheWindowHasTheFocus) {
  SDL_EnableScreenSaver();
  send(EventType::FocusGained);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  send(EventType::Minimised, Key::None, true);  // still this program's: stays off
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  send(EventType::FocusLost);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  app::show().active = true;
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
    EXPECT_EQ(sendSize(c.width, c.height), app::EventResult::Handled);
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
