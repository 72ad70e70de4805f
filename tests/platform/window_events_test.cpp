// The window layer on SDL's offscreen driver: SDL's window and key events
// become typed events of the program's window (other windows' and unnamed
// keys' events are dropped), named keys keep their key-table numbers, and a
// window's GL surface has the format it was made with.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/window.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Key;

// Drives the window layer from both sides: events pushed into SDL's queue must come back as typed
// events, and requests for fullscreen, contexts and display modes must show in what SDL and GL
// report. The fixture opens a fresh 320 x 240 window for each of its tests and empties the queue.
// A test then queues events through the push helpers, and drain() polls until none is left,
// returning them in arrival order. The key-name test needs no window and stands outside the
// fixture.
class WindowLayer : public ::testing::Test {
 protected:
  // SDL picks its video driver when video starts, so this has to be set before SetUp calls
  // startWindowSystem. The final 1 replaces a driver already named in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    ASSERT_TRUE(platform::startWindowSystem()) << platform::lastWindowError();
    platform::WindowSettings settings;
    settings.title = "test";
    settings.size = {320, 240};
    window_ = platform::createWindow(settings);
    ASSERT_NE(window_, nullptr) << platform::lastWindowError();
    // Throws away what opening the window may have queued, so that the sizes and indices checked
    // in a test count from its own first push.
    drain();
  }
  void TearDown() override { platform::destroyWindow(window_); }
  static std::vector<Event> drain() {
    std::vector<Event> events;
    Event event;
    while (platform::pollEvent(event)) events.push_back(event);
    return events;
  }
  Uint32 windowId() const { return SDL_GetWindowID(platform::windowSurface(window_)); }
  // An id of 0 stands for the fixture's window; SDL numbers its windows from 1, so 0 can't be a
  // real one.
  void pushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0, Uint32 id = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id ? id : windowId();
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }
  // The scancode stays 0, so a key can be told by its symbol alone.
  void pushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId();
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
  // Stays null if SetUp fails before the window exists; GoogleTest then skips the test body but
  // still runs TearDown.
  platform::Window* window_ = nullptr;
};

TEST_F(WindowLayer, SdlEventsBecomeTypedEventsOfTheWindow) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Pushing this doesn't resize the real window, which stays 320 x 240, so the 640 x 480 expected
  // below can come from the event's own data only.
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  pushWindowEvent(SDL_WINDOWEVENT_MOVED, 5, 5);              // not used: dropped
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, windowId() + 99);  // another window: dropped
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  pushKey(SDL_KEYDOWN, SDLK_F13);  // no name: dropped
  pushKey(SDL_KEYUP, SDLK_q);

  // Each row also fixes the fields its event has no use for: no key, a zero size, not minimised. A
  // value left over from the event before would show up here.
  struct Expected {
    EventType type;
    Key key;
    int width, height;
    bool minimised;
  };
  const Expected expected[] = {
      {EventType::FocusGained, Key::None, 0, 0, false},
      {EventType::Minimised, Key::None, 0, 0, true},
      {EventType::Restored, Key::None, 0, 0, false},
      {EventType::FocusLost, Key::None, 0, 0, false},
      {EventType::Resized, Key::None, 640, 480, false},
      {EventType::CloseRequested, Key::None, 0, 0, false},
      {EventType::KeyDown, Key::Escape, 0, 0, false},
      {EventType::KeyUp, Key::Q, 0, 0, false},
  };
  const std::vector<Event> events = drain();
  // Eleven events are pushed and three dropped, which leaves eight. A wrong count has to stop the
  // test here, or the loop could read past the end of expected.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].window, window_);
    EXPECT_EQ(events[i].type, expected[i].type);
    EXPECT_EQ(events[i].key, expected[i].key);
    EXPECT_EQ(events[i].size.width, expected[i].width);
    EXPECT_EQ(events[i].size.height, expected[i].height);
    EXPECT_EQ(events[i].minimised, expected[i].minimised);
  }
  Event event;
  EXPECT_FALSE(platform::pollEvent(event));  // never waits
}

// Alt+Return needs the modifier and the repeat flag of a key; a size change
// carries the GL drawable's pixels as well as the window's points.
TEST_F(WindowLayer, KeysCarryAltAndRepeatAndSizesTheDrawable) {
  pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  // The other Alt key, with the repeat flag set: either Alt must count, and the two flags are
  // carried independently.
  pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT, 1);
  pushKey(SDL_KEYDOWN, SDLK_RETURN);
  // The pushed size equals the window's real one, so the event agrees with the drawable size
  // queried below.
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 240);
  const std::vector<Event> events = drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[0].withAlt);
  EXPECT_FALSE(events[0].repeated);
  EXPECT_TRUE(events[1].withAlt);
  EXPECT_TRUE(events[1].repeated);
  EXPECT_FALSE(events[2].withAlt);
  EXPECT_EQ(events[3].type, EventType::Resized);
  const platform::Size drawable = platform::drawableSize(window_);
  EXPECT_EQ(drawable.width, 320);
  EXPECT_EQ(drawable.height, 240);
  EXPECT_EQ(events[3].drawable.width, drawable.width);
  EXPECT_EQ(events[3].drawable.height, drawable.height);
}

// Desktop fullscreen and back on SDL's offscreen driver: the mode follows,
// and the window comes back at its own size.
TEST_F(WindowLayer, DesktopFullscreenAndBack) {
  EXPECT_EQ(platform::windowMode(window_), platform::WindowMode::Window);
  ASSERT_TRUE(platform::setDesktopFullscreen(window_, true, true)) << platform::lastWindowError();
  EXPECT_EQ(platform::windowMode(window_), platform::WindowMode::Desktop);
  ASSERT_TRUE(platform::setDesktopFullscreen(window_, false, true)) << platform::lastWindowError();
  EXPECT_EQ(platform::windowMode(window_), platform::WindowMode::Window);
  int width = 0, height = 0;
  // Asks SDL itself, so the restored size doesn't rest on the window layer's own records.
  SDL_GetWindowSize(platform::windowSurface(window_), &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_STREQ(platform::windowModeName(platform::WindowMode::Desktop), "desktop fullscreen");
}

TEST_F(WindowLayer, SurfaceContextAndDisplayModes) {
  platform::GlContext context = platform::createGlContext(window_);
  ASSERT_NE(context, nullptr) << platform::lastWindowError();
  // SDL_GL_GetAttribute reports on the current context, so the context must be made current before
  // the depth and stencil sizes are read.
  ASSERT_TRUE(platform::makeGlCurrent(platform::windowSurface(window_), context));
  int value = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
  // A driver may give more bits than were asked for, hence a lower bound and not an exact value.
  EXPECT_GE(value, 24);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &value);
  EXPECT_GE(value, 8);
  platform::swapBuffers(window_);
  // The context is released before it is deleted; a null surface and context mean that none is
  // current.
  EXPECT_TRUE(platform::makeGlCurrent(nullptr, nullptr));
  EXPECT_EQ(platform::currentGlContext(), nullptr);
  platform::deleteGlContext(context);

  EXPECT_FALSE(platform::hasDisplayMode({12345, 17}, 32));
  EXPECT_NE(std::string(platform::lastWindowError()).find("12345x17x32"), std::string::npos);
  platform::WindowSettings settings;
  settings.size = {12345, 17};
  settings.fullscreen = true;
  EXPECT_EQ(platform::createWindow(settings), nullptr);  // no such mode: no window
  // With fullscreen off, the display mode no longer matters, so the next refusal must come from
  // the colour depth, as the message check confirms.
  settings.fullscreen = false;
  settings.surface.colourBits = 12;
  EXPECT_EQ(platform::createWindow(settings), nullptr);
  EXPECT_NE(std::string(platform::lastWindowError()).find("colour depth 12"), std::string::npos);
  EXPECT_TRUE(platform::leaveFullscreen(window_));  // nothing changed
}

TEST(KeyNames, TableAndRange) {
  // Several symbols may share one key: both Return and keypad Enter give Key::Return. Keypad
  // digits keep keys of their own, apart from the digit row.
  const std::pair<SDL_Keycode, Key> table[] = {
      {SDLK_ESCAPE, Key::Escape}, {SDLK_a, Key::A},          {SDLK_z, Key::Z},
      {SDLK_0, Key::Digit0},      {SDLK_9, Key::Digit9},     {SDLK_F1, Key::F1},
      {SDLK_F12, Key::F12},       {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
      {SDLK_SPACE, Key::Space},   {SDLK_LEFT, Key::Left},    {SDLK_DOWN, Key::Down},
      {SDLK_KP_0, Key::Keypad0},  {SDLK_KP_9, Key::Keypad9}, {SDLK_RSHIFT, Key::Shift},
      {SDLK_F13, Key::None},      {SDLK_UNKNOWN, Key::None},
  };
  for (const auto& [sym, key] : table) EXPECT_EQ(platform::keyOfSdlSymbol(sym), key) << sym;
  // The key table's numbers: letters and digits as their characters, and
  // the fixed numbers of the other keys.
  EXPECT_EQ(platform::keyIndex(Key::A), 'A');
  EXPECT_EQ(platform::keyIndex(Key::Digit7), '7');
  EXPECT_EQ(platform::keyIndex(Key::Escape), 27);
  EXPECT_EQ(platform::keyIndex(Key::Down), 40);
  EXPECT_EQ(platform::keyIndex(Key::Keypad9), 105);
  EXPECT_EQ(platform::keyIndex(Key::F12), 123);
}

// The shader renderer asks for a 3.3 core context, the classic one for a
// compatibility context, on the same kind of window; the window's own
// profile is the default.
TEST_F(WindowLayer, ContextsOfEachDesktopProfile) {
  struct Case {
    platform::GlProfile profile;
    const char* versionHas;
  };
  for (const Case& c : {Case{platform::GlProfile::Core33, "Core Profile"},
                        Case{platform::GlProfile::Compatibility, "Compatibility Profile"}}) {
    // The profile passed here takes the place of the window's own, so one window serves both cases
    // in turn.
    platform::GlContext context = platform::createGlContext(window_, c.profile);
    ASSERT_NE(context, nullptr) << platform::lastWindowError();
    ASSERT_TRUE(platform::makeGlCurrent(platform::windowSurface(window_), context));
    // glGetString returns null without a current context, and a string can't be built from null;
    // the assertion above guards that. The search relies on a driver that writes the profile's
    // name into its version text, as Mesa does.
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find(c.versionHas), std::string::npos) << version;
    platform::makeGlCurrent(nullptr, nullptr);
    platform::deleteGlContext(context);
  }

  platform::WindowSettings settings;
  settings.size = {64, 64};
  settings.surface.profile = platform::GlProfile::Core33;
  platform::Window* coreWindow = platform::createWindow(settings);
  ASSERT_NE(coreWindow, nullptr) << platform::lastWindowError();
  // No profile is passed, so the Core33 set in the window's surface settings has to be used.
  platform::GlContext context = platform::createGlContext(coreWindow);
  ASSERT_NE(context, nullptr) << platform::lastWindowError();
  ASSERT_TRUE(platform::makeGlCurrent(platform::windowSurface(coreWindow), context));
  EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("Core Profile"),
            std::string::npos);
  // Teardown runs in reverse order: release the context, delete it, then destroy the window it was
  // made for.
  platform::makeGlCurrent(nullptr, nullptr);
  platform::deleteGlContext(context);
  platform::destroyWindow(coreWindow);
}

}  // namespace
