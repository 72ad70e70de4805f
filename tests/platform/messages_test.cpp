// The window layer on SDL's offscreen driver: window events become the
// messages the window's class handler sees, key codes stay below 256, and a
// window's GL surface has the pixel format it was made with.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/messages.h"
#include "platform/window.h"

namespace {

using platform::Message;
using platform::MessageType;

// Feeds hand-made SDL events to the window layer and checks the messages that come out. The
// handler registered for the test class appends what it is given to this shared list, and the
// fixture empties the list after creating its window. A test pushes events, peeks and dispatches
// until nothing is left, and then compares the list with what it expects. Window classes, pixel
// formats, GL contexts and key codes are checked by direct calls.
std::vector<Message> handled;

int64_t recordingProcedure(platform::Window* window, MessageType type, uint64_t first,
                           int64_t second) {
  handled.push_back(Message{window, type, first, second});
  // A value other than 0 shows that dispatchMessage passes on the handler's result: a Quit
  // message, which reaches no handler, gives 0.
  return 7;
}

class WindowLayer : public ::testing::Test {
 protected:
  // This has to be set before SDL's video starts. The last argument replaces a value already in
  // the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    ASSERT_TRUE(platform::registerWindowClass("TestClass", recordingProcedure))
        << platform::lastWindowError();
    window_ = platform::createWindow("TestClass", "test", platform::WindowStyle::SystemMenu, true,
                                     0, 0, 320, 240, platform::PixelFormat{});
    ASSERT_NE(window_, nullptr) << platform::lastWindowError();
    // Creating the window may queue messages of its own, which would otherwise come before those a
    // test pushes.
    drain();
  }
  // This also runs when an ASSERT in SetUp failed, so window_ may be null. The window goes first,
  // since a class cannot be unregistered while a window of it exists.
  void TearDown() override {
    if (window_) {
      EXPECT_TRUE(platform::destroyWindow(window_));
    }
    EXPECT_TRUE(platform::unregisterWindowClass("TestClass"));
  }
  static void drain() {
    Message message;
    while (platform::peekMessage(message)) platform::dispatchMessage(message);
    // Dispatching fills the list, so it is cleared only after the queue is empty.
    handled.clear();
  }
  void pushWindowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The SDL window id ties the event to the fixture's window.
    e.window.windowID = SDL_GetWindowID(platform::getWindowDevice(window_));
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }
  void pushKey(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(platform::getWindowDevice(window_));
    // Only the key symbol is set and the scancode stays 0, so the expected codes must come from
    // the symbol.
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  platform::Window* window_ = nullptr;
};

TEST_F(WindowLayer, EventsBecomeMessagesForTheClassHandler) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  pushKey(SDL_KEYDOWN, SDLK_F13);  // no code below 256: no message
  pushKey(SDL_KEYUP, SDLK_q);

  Message message;
  std::vector<int64_t> results;
  while (platform::peekMessage(message)) results.push_back(platform::dispatchMessage(message));

  // Eight events give nine messages: the two system commands after the first activation have no
  // event of their own here, and F13 gives none. Size packs the width into the low 16 bits and the
  // height above them: 640 | (480 << 16) is 31457920.
  const Message expected[] = {
      {window_, MessageType::Activate, platform::kActivateActive, 0},
      {window_, MessageType::SystemCommand, platform::kSystemCommandScreenSave, 0},
      {window_, MessageType::SystemCommand, platform::kSystemCommandMonitorPower, 2},
      {window_, MessageType::Activate, platform::kActivateInactive | (1u << 16), 0},
      {window_, MessageType::Activate, platform::kActivateActive, 0},
      {window_, MessageType::Size, 0, 640 | (480 << 16)},
      {window_, MessageType::Close, 0, 0},
      {window_, MessageType::KeyDown, platform::kKeyEscape, 0},
      {window_, MessageType::KeyUp, 'Q', 0},
  };
  // The loop indexes expected by the size of handled, so a longer list must end the test here.
  ASSERT_EQ(handled.size(), std::size(expected));
  for (size_t i = 0; i < handled.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(handled[i].window, expected[i].window);
    EXPECT_EQ(handled[i].type, expected[i].type);
    EXPECT_EQ(handled[i].first, expected[i].first);
    EXPECT_EQ(handled[i].second, expected[i].second);
  }
  EXPECT_EQ(results, std::vector<int64_t>(std::size(expected), 7));  // the handler's results
}

TEST_F(WindowLayer, QuitCarriesTheExitCodeAndGoesToNoHandler) {
  platform::postQuitMessage(3);
  Message message;
  ASSERT_TRUE(platform::peekMessage(message));
  EXPECT_EQ(message.type, MessageType::Quit);
  EXPECT_EQ(message.first, 3u);
  EXPECT_EQ(message.window, nullptr);
  EXPECT_EQ(platform::dispatchMessage(message), 0);
  EXPECT_TRUE(handled.empty());
  EXPECT_FALSE(platform::peekMessage(message));  // never waits
}

TEST_F(WindowLayer, ClassesAndPixelFormat) {
  EXPECT_FALSE(platform::registerWindowClass("TestClass", recordingProcedure));  // taken
  EXPECT_FALSE(platform::unregisterWindowClass("TestClass"));  // a window of it exists
  EXPECT_EQ(platform::createWindow("NoSuchClass", "x", platform::WindowStyle::Popup, false, 0, 0,
                                   10, 10, platform::PixelFormat{}),
            nullptr);

  platform::GlDevice device = platform::getWindowDevice(window_);
  platform::PixelFormat other;
  other.depthBits = 16;
  // The window was made with the default format, so a request for 16 depth bits finds no match,
  // and 0 means none.
  EXPECT_EQ(platform::choosePixelFormat(device, other), 0);
  const int format = platform::choosePixelFormat(device, platform::PixelFormat{});
  ASSERT_NE(format, 0);
  EXPECT_TRUE(platform::setPixelFormat(device, format));

  platform::GlContext context = platform::createGlContext(device);
  ASSERT_NE(context, nullptr) << platform::lastWindowError();
  // SDL reads the attributes below from the current context, so this must come first.
  ASSERT_TRUE(platform::makeGlCurrent(device, context));
  int value = 0;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
  // A driver may give more bits than requested, hence a lower bound.
  EXPECT_GE(value, 24);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &value);
  EXPECT_GE(value, 8);
  EXPECT_TRUE(platform::swapBuffers(device));
  // The context is released before it is deleted.
  EXPECT_TRUE(platform::makeGlCurrent(nullptr, nullptr));
  EXPECT_EQ(platform::currentGlContext(), nullptr);
  EXPECT_TRUE(platform::deleteGlContext(context));
  EXPECT_TRUE(platform::releaseWindowDevice(window_, device));

  EXPECT_FALSE(platform::changeDisplayMode(12345, 17, 32));
  EXPECT_TRUE(platform::restoreDisplayMode());  // nothing changed
}

TEST(KeyCodes, TableAndRange) {
  // Letters give their capitals, digits themselves, F1 to F12 the codes 112 to 123 and the keypad
  // digits 96 to 105. F13 does not continue the run as 124 but has no code, which is -1.
  const std::pair<SDL_Keycode, int> table[] = {
      {SDLK_ESCAPE, 27}, {SDLK_a, 'A'},      {SDLK_z, 'Z'},      {SDLK_0, '0'},
      {SDLK_9, '9'},     {SDLK_F1, 112},     {SDLK_F12, 123},    {SDLK_RETURN, 13},
      {SDLK_SPACE, 32},  {SDLK_LEFT, 37},    {SDLK_DOWN, 40},    {SDLK_KP_0, 96},
      {SDLK_KP_9, 105},  {SDLK_LSHIFT, 16},  {SDLK_F13, -1},     {SDLK_UNKNOWN, -1},
  };
  for (const auto& [sym, code] : table) EXPECT_EQ(platform::keyCodeOf(sym), code) << sym;
  // These key codes are built from scancodes and have a high bit set, far above 255. The second
  // loop covers the small codes that stand for characters.
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const int code = platform::keyCodeOf(SDL_SCANCODE_TO_KEYCODE(scancode));
    EXPECT_TRUE(code >= -1 && code < 256) << scancode;
  }
  for (SDL_Keycode sym = 0; sym < 256; ++sym) {
    const int code = platform::keyCodeOf(sym);
    EXPECT_TRUE(code >= -1 && code < 256) << sym;
  }
}

}  // namespace
