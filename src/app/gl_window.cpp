#include "app/gl_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>

#include "app/build_settings.h"
#include "app/demo.h"
#include "app/show_state.h"
#include "platform/message_box.h"

namespace app {

platform::Window* window = nullptr;
platform::GlDevice windowDC = nullptr;
platform::GlContext glContext = nullptr;

namespace {

constexpr const char* kClassName = "OpenGL";
constexpr float kNearPlane = 0.1f;  // a single-precision constant

// A start-up failure: on stderr and in a box, each with the platform's
// reason after the text. Always returns false.
bool startupFailed(const char* text, platform::MessageBoxIcon icon, const char* reason) {
  const bool withReason = reason && *reason;
  std::fprintf(stderr, "zentrova: ERROR: %s%s%s\n", text, withReason ? " " : "", withReason ? reason : "");
  const std::string boxText = withReason ? std::string(text) + "\n\n(" + reason + ")" : std::string(text);
  platform::showMessageBox(boxText.c_str(), "ERROR", platform::MessageBoxButtons::Ok, icon);
  return false;
}

bool windowFailed(const char* text) {
  return startupFailed(text, platform::MessageBoxIcon::Exclamation, platform::lastWindowError());
}

void shutdownError(const char* text) {
  std::fprintf(stderr, "zentrova: SHUTDOWN ERROR: %s %s\n", text, platform::lastWindowError());
  platform::showMessageBox(text, "SHUTDOWN ERROR", platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Information);
}

platform::PixelFormat pixelFormatFor(int bits) {
  platform::PixelFormat format;
  format.drawToWindow = true;
  format.supportOpenGL = true;
  format.doubleBuffer = true;
  format.rgba = true;
  format.colourBits = bits;
  format.alphaBits = 0;
  format.accumBits = 0;
  format.depthBits = 24;
  format.stencilBits = 8;
  format.auxBuffers = 0;
  return format;
}

int cornerWidth() {
  return static_cast<int>(show().frameInfo.windowBottomRight.x - show().frameInfo.windowTopLeft.x);
}
int cornerHeight() {
  return static_cast<int>(show().frameInfo.windowBottomRight.y - show().frameInfo.windowTopLeft.y);
}

}  // namespace

bool createWindow(const char* title, int width, int height, int bits, bool fullscreenRequest) {
  fullscreen = fullscreenRequest;

  if (!platform::registerWindowClass(kClassName, windowProcedure)) {
    return startupFailed("Failed To Register The Window Class.",
                         platform::MessageBoxIcon::Exclamation, platform::lastWindowError());
  }

  if (fullscreen && !platform::changeDisplayMode(width, height, bits)) {
    const auto answer = platform::showMessageBox(
        "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode "
        "Instead?",
        "Vyq GL ;-)", platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Exclamation);
    if (answer == platform::MessageBoxAnswer::Yes) {
      fullscreen = false;
    } else {
      return startupFailed("Program Will Now Close.", platform::MessageBoxIcon::Stop,
                           platform::lastWindowError());
    }
  }

  const auto style = fullscreen ? platform::WindowStyle::Popup : platform::WindowStyle::SystemMenu;
  platform::Rect rect{0, 0, width, height};
  platform::adjustWindowRect(rect, style);

  const platform::PixelFormat format = pixelFormatFor(bits);
  window = platform::createWindow(kClassName, title, style, /*toolWindow=*/true, 0, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, format);
  if (!window) {
    destroyWindow();
    return windowFailed("Window Creation Error.");
  }
  if (!(windowDC = platform::getWindowDevice(window))) {
    destroyWindow();
    return windowFailed("Can't Create A GL Device Context.");
  }
  const int pixelFormat = platform::choosePixelFormat(windowDC, format);
  if (!pixelFormat) {
    destroyWindow();
    return windowFailed("Can't Find A Suitable PixelFormat.");
  }
  if (!platform::setPixelFormat(windowDC, pixelFormat)) {
    destroyWindow();
    return windowFailed("Can't Set The PixelFormat.");
  }
  if (!(glContext = platform::createGlContext(windowDC))) {
    destroyWindow();
    return windowFailed("Can't Create A GL Rendering Context.");
  }
  if (!platform::makeGlCurrent(windowDC, glContext)) {
    destroyWindow();
    return windowFailed("Can't Activate The GL Rendering Context.");
  }

  platform::showWindow(window);
  platform::setForegroundWindow(window);
  platform::setFocus(window);

  // Topmost at the top-left corner with the corners' outer size: (0, 0) and
  // 800 x 600 in both modes with the entry point's corners.
  platform::placeWindowTopmost(window, static_cast<int>(show().frameInfo.windowTopLeft.x),
                               static_cast<int>(show().frameInfo.windowTopLeft.y), cornerWidth(),
                               cornerHeight());
  resizeView(cornerWidth(), cornerHeight());

  if (!initGraphics()) {
    destroyWindow();
    return windowFailed("Initialization Failed.");
  }
  return true;
}

void destroyWindow() {
  if (frameLogEnabled) show().engine.writeFrameLog();

  if (fullscreen) platform::restoreDisplayMode();

  if (glContext) {
    if (!platform::makeGlCurrent(nullptr, nullptr)) shutdownError("Release Of DC And RC Failed.");
    if (!platform::deleteGlContext(glContext)) shutdownError("Release Rendering Context Failed.");
    glContext = nullptr;
  }
  // The handles are cleared whether or not their release worked: they are
  // gone either way, and a second teardown must not use them again.
  if (windowDC) {
    if (!platform::releaseWindowDevice(window, windowDC)) {
      shutdownError("Release Device Context Failed.");
    }
    windowDC = nullptr;
  }
  if (window) {
    if (!platform::destroyWindow(window)) shutdownError("Could Not Release hWnd.");
    window = nullptr;
  }
  if (!platform::unregisterWindowClass(kClassName)) shutdownError("Could Not Unregister Class.");
}

void resizeView(int width, int height) {
  if (height == 0) height = 1;
  glViewport(0, 0, cornerWidth(), cornerHeight());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), kNearPlane, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void setInitialGraphicsState() {
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

bool initGraphics() {
  setInitialGraphicsState();
  initDemo();
  return true;
}

int64_t windowProcedure(platform::Window* target, platform::MessageType type, uint64_t first,
                        int64_t second) {
  using platform::MessageType;
  switch (type) {
    case MessageType::Activate:
      show().active = platform::highWord(first) == 0;  // not minimised
      return 0;
    case MessageType::SystemCommand:
      if (first == platform::kSystemCommandScreenSave ||
          first == platform::kSystemCommandMonitorPower) {
        return 0;  // no screen saver, no monitor power-down
      }
      break;
    case MessageType::Close:
      platform::postQuitMessage(0);
      return 0;
    case MessageType::KeyDown:
      if (first < 256) show().keys[first] = true;
      return 0;
    case MessageType::KeyUp:
      if (first < 256) show().keys[first] = false;
      return 0;
    case MessageType::Size:
      resizeView(platform::lowWord(static_cast<uint64_t>(second)),
                 platform::highWord(static_cast<uint64_t>(second)));
      return 0;
    case MessageType::Quit:
      break;
  }
  return platform::defaultWindowProcedure(target, type, first, second);
}

}  // namespace app
