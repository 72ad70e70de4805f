// The window's event handler: key table, active flag, close, the screen
// saver kept off while focused, and the picture it places on a size change.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop_events.h"
#include "app/desktop_player.h"
#include "show/picture_view.h"
#include "support/gl_fixture.h"

namespace {

using platform::EventType;
using platform::Key;

// The player record the events go to (its show never starts here).
app::DesktopPlayer& player() {
  static const auto record = std::make_unique<app::DesktopPlayer>();
  return *record;
}

app::EventResult send(EventType type, Key key = Key::None, bool minimised = false) {
  platform::Event event;
  event.type = type;
  event.key = key;
  event.minimised = minimised;
  return app::windowProcedure(player(), event);
}

app::EventResult sendSize(int width, int height) {
  platform::Event event;
  event.type = EventType::Resized;
  event.size = {width, height};
  return app::windowProcedure(player(), event);
}

TEST(WindowProcedure, KeyTableFollowsKeyDownAndUp) {
  for (Key key : {Key::Escape, Key::A, Key::F12, Key::Keypad0}) {
    const int index = platform::keyIndex(key);
    SCOPED_TRACE(index);
    EXPECT_EQ(send(EventType::KeyDown, key), app::EventResult::Handled);
    EXPECT_TRUE(player().keys[index]);
    send(EventType::KeyDown, key);  // auto-repeat keeps it down
    EXPECT_TRUE(player().keys[index]);
    EXPECT_EQ(send(EventType::KeyUp, key), app::EventResult::Handled);
    EXPECT_FALSE(player().keys[index]);
  }
}

// A tap of Escape whose release comes before the next frame still ends the
// show; Alt+Escape is the window system's, not the show's.
TEST(WindowProcedure, EscapeTappedBetweenFramesAsksForTheEnd) {
  for (bool withAlt : {false, true}) {
    SCOPED_TRACE(withAlt);
    const auto fresh = std::make_unique<app::DesktopPlayer>();
    platform::Event event;
    event.type = EventType::KeyDown;
    event.key = Key::Escape;
    event.withAlt = withAlt;
    app::windowProcedure(*fresh, event);
    event.type = EventType::KeyUp;
    app::windowProcedure(*fresh, event);
    EXPECT_FALSE(fresh->keys[platform::keyIndex(Key::Escape)]);
    EXPECT_EQ(fresh->show.endRequested, !withAlt);
    EXPECT_EQ(fresh->show.ending, !withAlt);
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
    EXPECT_EQ(player().active, c.active);
  }
  player().active = true;
}

TEST(WindowProcedure, OnlyACloseRequestQuits) {
  for (EventType type : {EventType::FocusGained, EventType::FocusLost, EventType::Minimised,
                         EventType::Restored, EventType::KeyDown, EventType::KeyUp}) {
    EXPECT_EQ(send(type, Key::Escape), app::EventResult::Handled) << static_cast<int>(type);
  }
  EXPECT_EQ(send(EventType::CloseRequested), app::EventResult::Quit);
  player().active = true;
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
  player().active = true;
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

// A size change places the picture in the new drawable (pixels, which on a
// HiDPI screen outnumber the window's points): the 4:3 letterbox, with the
// scissor holding the drawing to it when there are bars; the projection's
// aspect still comes from the window's size.
TEST_F(WindowProcedureGl, SizePlacesThePictureInTheDrawableAndAspectFromTheSize) {
  struct Case {
    int width, height;        // the window, points
    int pixelsW, pixelsH;     // its drawable
    GLint picture[4];
    bool bars;
    double aspect;
  };
  const Case cases[] = {
      {640, 0, 640, 480, {0, 0, 640, 480}, false, 640.0},
      {1024, 768, 2048, 1536, {0, 0, 2048, 1536}, false, 1024.0 / 768.0},  // HiDPI: twice the pixels
      {1000, 500, 1000, 500, {166, 0, 667, 500}, true, 2.0},
      {800, 1000, 800, 1000, {0, 200, 800, 600}, true, 0.8},
      {800, 600, 800, 600, {0, 0, 800, 600}, false, 800.0 / 600.0},  // the bars go again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    platform::Event event;
    event.type = EventType::Resized;
    event.size = {c.width, c.height};
    event.drawable = {c.pixelsW, c.pixelsH};
    EXPECT_EQ(app::windowProcedure(player(), event), app::EventResult::Handled);
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], c.picture[i]) << "viewport " << i;
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, c.bars);
    if (c.bars) {
      glGetIntegerv(GL_SCISSOR_BOX, scissor);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(scissor[i], c.picture[i]) << "scissor " << i;
    }
    GLdouble expected[16];
    perspective(c.aspect, expected);
    expectMatrix(GL_PROJECTION_MATRIX, expected);
    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(GL_MODELVIEW_MATRIX, identity);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
  // A size change without a drawable (none known yet) keeps the last one.
  EXPECT_EQ(sendSize(320, 240), app::EventResult::Handled);
  EXPECT_EQ(player().show.view.drawable.width, 800);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The bars stay black whatever the scene clears the picture to: a clear
// after the picture is placed paints only the picture.
TEST_F(WindowProcedureGl, TheScenesClearColourNeverPaintsTheBars) {
  auto colourAt = [](int x, int y) {
    GLubyte rgb[3];
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  };
  show::PictureView& view = player().show.view;
  view.drawable = {800, 300};  // wider than 4:3 inside the 800 x 600 context
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  show::placePicture(view);
  glClear(GL_COLOR_BUFFER_BIT);  // as the scene's background does
  EXPECT_EQ(colourAt(0, 150), 0x000000);
  EXPECT_EQ(colourAt(199, 150), 0x000000);
  EXPECT_EQ(colourAt(200, 150), 0xffffff);
  EXPECT_EQ(colourAt(599, 150), 0xffffff);
  EXPECT_EQ(colourAt(600, 150), 0x000000);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 1.0f) << "the scene's clear colour is kept";

  view.drawable = {800, 600};  // filled again: clears reach everywhere
  show::placePicture(view);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(colourAt(0, 150), 0xffffff);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
