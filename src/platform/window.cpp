#include "platform/window.h"
#include "platform/gl_driver_pin.h"

#include <SDL.h>

#include <map>
#include <string>

#include "platform/window_internal.h"

namespace platform {
namespace {

constexpr const char* kWindowDataKey = "platform.window";

struct WindowClass {
  WindowProcedure procedure = nullptr;
  int windows = 0;
};

std::map<std::string, WindowClass> classes;
std::string lastError;

bool haveModeRequest = false;
SDL_DisplayMode requestedMode{};
Window* fullscreenWindow = nullptr;  // the window that holds the changed mode

bool fail(const std::string& what) {
  lastError = what + ": " + SDL_GetError();
  return false;
}

// SDL's GL attributes for a pixel format; false for one it cannot make.
bool setGlAttributes(const PixelFormat& format) {
  if (!format.rgba || !format.supportOpenGL || !format.drawToWindow) {
    lastError = "only RGBA GL window surfaces can be made";
    return false;
  }
  int red = 8, green = 8, blue = 8;
  if (format.colourBits == 16) {
    red = 5, green = 6, blue = 5;
  } else if (format.colourBits != 24 && format.colourBits != 32) {
    lastError = "unsupported colour depth " + std::to_string(format.colourBits);
    return false;
  }
  const int accum = format.accumBits / 4;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
  // Immediate mode and the fixed-function pipeline need a compatibility context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  return true;
}

bool sameFormat(const PixelFormat& a, const PixelFormat& b) {
  return a.drawToWindow == b.drawToWindow && a.supportOpenGL == b.supportOpenGL &&
         a.doubleBuffer == b.doubleBuffer && a.rgba == b.rgba && a.colourBits == b.colourBits &&
         a.alphaBits == b.alphaBits && a.accumBits == b.accumBits && a.depthBits == b.depthBits &&
         a.stencilBits == b.stencilBits && a.auxBuffers == b.auxBuffers;
}

}  // namespace

Window* windowFromSdl(SDL_Window* sdl) {
  return sdl ? static_cast<Window*>(SDL_GetWindowData(sdl, kWindowDataKey)) : nullptr;
}

bool registerWindowClass(const char* name, WindowProcedure procedure) {
  if (!name || !procedure || classes.count(name)) {
    lastError = "window class already registered or incomplete";
    return false;
  }
  // Ctrl+C and SIGTERM keep their default effect: SDL would otherwise turn
  // them into an event this program does not handle.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the window system");
  // Without a reachable display SDL falls back to drivers that show nothing;
  // those are only for whoever asks for them by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    lastError = std::string("cannot reach the display (SDL fell back to its ") + driver + " driver)";
    return false;
  }
  classes[name] = WindowClass{procedure, 0};
  return true;
}

bool unregisterWindowClass(const char* name) {
  auto it = name ? classes.find(name) : classes.end();
  if (it == classes.end() || it->second.windows > 0) {
    lastError = "window class unknown or still in use";
    return false;
  }
  // The window system (and the GL driver it loaded) stays up until the
  // process ends, which follows the teardown at once; leak checkers then
  // still see the driver's own allocations as the driver's.
  classes.erase(it);
  return true;
}

bool changeDisplayMode(int width, int height, int bitsPerPixel) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    lastError = "the window system is not started";
    return false;
  }
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    const bool depthMatches = static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 == bitsPerPixel ||
                              static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == bitsPerPixel;
    if (mode.w == width && mode.h == height && depthMatches) {
      requestedMode = mode;
      haveModeRequest = true;
      return true;
    }
  }
  lastError = "the display offers no " + std::to_string(width) + "x" + std::to_string(height) +
              "x" + std::to_string(bitsPerPixel) + " mode";
  return false;
}

bool restoreDisplayMode() {
  haveModeRequest = false;
  if (!fullscreenWindow) return true;
  // Leaving fullscreen puts the display's own mode back.
  SDL_Window* sdl = fullscreenWindow->sdl;
  fullscreenWindow = nullptr;
  return SDL_SetWindowFullscreen(sdl, 0) == 0 || fail("cannot restore the display mode");
}

bool adjustWindowRect(Rect&, WindowStyle) { return true; }

Window* createWindow(const char* className, const char* title, WindowStyle style, bool toolWindow,
                     int x, int y, int width, int height, const PixelFormat& format) {
  auto cls = className ? classes.find(className) : classes.end();
  if (cls == classes.end()) {
    lastError = "unknown window class";
    return nullptr;
  }
  if (!setGlAttributes(format)) return nullptr;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  const bool fullscreen = style == WindowStyle::Popup && haveModeRequest;
  if (style == WindowStyle::Popup) flags |= SDL_WINDOW_BORDERLESS;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
  if (toolWindow) flags |= SDL_WINDOW_SKIP_TASKBAR;

  SDL_Window* sdl = SDL_CreateWindow(title, x, y, width, height, flags);
  if (!sdl) {
    fail("cannot create the window");
    return nullptr;
  }
  keepGlDriverLoaded();
  if (fullscreen && SDL_SetWindowDisplayMode(sdl, &requestedMode) != 0) {
    fail("cannot set the fullscreen display mode");
    SDL_DestroyWindow(sdl);
    return nullptr;
  }
  auto* window = new Window{sdl, cls->second.procedure, className, format};
  SDL_SetWindowData(sdl, kWindowDataKey, window);
  ++cls->second.windows;
  if (fullscreen) fullscreenWindow = window;
  return window;
}

bool destroyWindow(Window* window) {
  if (!window) {
    lastError = "no window";
    return false;
  }
  auto cls = classes.find(window->className);
  if (cls != classes.end()) --cls->second.windows;
  if (fullscreenWindow == window) fullscreenWindow = nullptr;
  SDL_DestroyWindow(window->sdl);
  delete window;
  return true;
}

void showWindow(Window* window) { SDL_ShowWindow(window->sdl); }

bool setForegroundWindow(Window* window) {
  SDL_RaiseWindow(window->sdl);
  return true;
}

bool setFocus(Window* window) {
  return SDL_SetWindowInputFocus(window->sdl) == 0 || fail("cannot give the window the focus");
}

bool placeWindowTopmost(Window* window, int x, int y, int outerWidth, int outerHeight) {
  SDL_SetWindowAlwaysOnTop(window->sdl, SDL_TRUE);
  // SDL places and sizes the client area; the frame is the window manager's
  // and unknown (0) without one.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  SDL_SetWindowSize(window->sdl, outerWidth - left - right, outerHeight - top - bottom);
  SDL_SetWindowPosition(window->sdl, x + left, y + top);
  SDL_ShowWindow(window->sdl);
  return true;
}

GlDevice getWindowDevice(Window* window) { return window ? window->sdl : nullptr; }

bool releaseWindowDevice(Window* window, GlDevice device) {
  return window && device == window->sdl;
}

int choosePixelFormat(GlDevice device, const PixelFormat& request) {
  const Window* window = windowFromSdl(device);
  return window && sameFormat(window->format, request) ? 1 : 0;
}

bool setPixelFormat(GlDevice device, int format) { return windowFromSdl(device) && format == 1; }

GlContext createGlContext(GlDevice device) {
  GlContext context = device ? SDL_GL_CreateContext(device) : nullptr;
  if (!context) fail("cannot create a GL context");
  keepGlDriverLoaded();
  return context;
}

bool deleteGlContext(GlContext context) {
  if (!context) return false;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  return true;
}

bool swapBuffers(GlDevice device) {
  if (!device) return false;
  SDL_GL_SwapWindow(device);
  return true;
}

const char* lastWindowError() { return lastError.c_str(); }

}  // namespace platform
