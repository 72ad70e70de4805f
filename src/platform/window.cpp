#include "platform/window.h"

#include <SDL.h>

#include <string>

#include "platform/gl_driver_pin.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

constexpr const char* kWindowDataKey = "platform.window";

std::string lastError;

bool fail(const std::string& what) {
  lastError = what + ": " + SDL_GetError();
  return false;
}

bool depthMatches(const SDL_DisplayMode& mode, int bitsPerPixel) {
  return static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 == bitsPerPixel ||
         static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == bitsPerPixel;
}

// The main display's mode of this size and depth; false when it has none.
bool findDisplayMode(Size size, int bitsPerPixel, SDL_DisplayMode& found) {
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w == size.width && mode.h == size.height && depthMatches(mode, bitsPerPixel)) {
      found = mode;
      return true;
    }
  }
  return false;
}

}  // namespace

Window* windowFromSdl(SDL_Window* sdl) {
  return sdl ? static_cast<Window*>(SDL_GetWindowData(sdl, kWindowDataKey)) : nullptr;
}

bool startWindowSystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Ctrl+C and SIGTERM keep their default effect: SDL would otherwise turn
  // them into an event this program does not handle.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Windows: window sizes in points and the GL drawable in real pixels on a
  // scaled (HiDPI) screen, as SDL_WINDOW_ALLOW_HIGHDPI gives elsewhere,
  // instead of a picture drawn small and stretched by the system.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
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
  // The window system stays up until the process ends, which follows the
  // teardown at once; leak checkers then still see the GL driver's own
  // allocations as the driver's.
  return true;
}

bool hasDisplayMode(Size size, int bitsPerPixel) {
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) && findDisplayMode(size, bitsPerPixel, mode)) return true;
  lastError = "the display offers no " + std::to_string(size.width) + "x" + std::to_string(size.height) +
              "x" + std::to_string(bitsPerPixel) + " mode";
  return false;
}

Window* createWindow(const WindowSettings& settings) {
  if (!startWindowSystem()) return nullptr;
  std::string formatError;
  if (!requestSurfaceFormat(settings.surface, formatError)) {
    lastError = formatError;
    return nullptr;
  }
  const bool desktop = settings.desktopFullscreen;
  const bool modeSwitch = settings.fullscreen && !desktop;
  SDL_DisplayMode mode{};
  if (modeSwitch && !hasDisplayMode(settings.size, settings.surface.colourBits)) return nullptr;
  if (modeSwitch) findDisplayMode(settings.size, settings.surface.colourBits, mode);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (modeSwitch) flags |= SDL_WINDOW_FULLSCREEN;
  if (modeSwitch || desktop || !settings.framed) flags |= SDL_WINDOW_BORDERLESS;
  // Desktop fullscreen is made over the main display's bounds and then
  // marked fullscreen: it covers the screen also where no window manager
  // acts on the fullscreen request.
  SDL_Rect place{0, 0, settings.size.width, settings.size.height};
  if (desktop && SDL_GetDisplayBounds(0, &place) != 0) {
    fail("cannot find the display's size");
    return nullptr;
  }
  if (settings.resizable && !modeSwitch) flags |= SDL_WINDOW_RESIZABLE;
  if (!settings.inTaskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;

  auto make = [&] {
    return SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags);
  };
  SDL_Window* sdl = make();
  // No surface with that many samples: fewer, down to none.
  for (int samples : {8, 4, 2, 0}) {
    if (sdl || samples >= settings.surface.multisamples) continue;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    sdl = make();
  }
  if (!sdl) {
    fail("cannot create the window");
    return nullptr;
  }
  keepGlDriverLoaded();
  if (settings.minimumSize.width > 0 && settings.minimumSize.height > 0)
    SDL_SetWindowMinimumSize(sdl, settings.minimumSize.width, settings.minimumSize.height);
  if (modeSwitch && SDL_SetWindowDisplayMode(sdl, &mode) != 0) {
    fail("cannot set the fullscreen display mode");
    SDL_DestroyWindow(sdl);
    return nullptr;
  }
  if (desktop && SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    fail("cannot cover the desktop");
    SDL_DestroyWindow(sdl);
    return nullptr;
  }
  auto* window = new Window{};
  window->sdl = sdl;
  window->fullscreen = modeSwitch;
  window->desktop = desktop;
  window->profile = settings.surface.profile;
  // A window that starts on the whole desktop goes back to its own size,
  // centred, when it becomes a window.
  window->windowedX = desktop ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : 0;
  window->windowedY = window->windowedX;
  window->windowedWidth = settings.size.width;
  window->windowedHeight = settings.size.height;
  SDL_SetWindowData(sdl, kWindowDataKey, window);
  return window;
}

Size drawableSize(Window* window) {
  Size size;
  if (window) SDL_GL_GetDrawableSize(window->sdl, &size.width, &size.height);
  return size;
}

WindowMode windowMode(const Window* window) {
  if (!window) return WindowMode::Window;
  return window->desktop ? WindowMode::Desktop : window->fullscreen ? WindowMode::DisplayMode : WindowMode::Window;
}

bool setDesktopFullscreen(Window* window, bool on, bool resizable) {
  if (!window) return true;
  if (on == window->desktop && !window->fullscreen) return true;
  SDL_Window* sdl = window->sdl;
  if (window->fullscreen) {
    // Out of the display mode first; the window it leaves is the one to
    // come back to.
    window->fullscreen = false;
    if (SDL_SetWindowFullscreen(sdl, 0) != 0) return fail("cannot restore the display mode");
    SDL_SetWindowBordered(sdl, SDL_TRUE);
    SDL_SetWindowResizable(sdl, resizable ? SDL_TRUE : SDL_FALSE);
    SDL_GetWindowPosition(sdl, &window->windowedX, &window->windowedY);
    SDL_GetWindowSize(sdl, &window->windowedWidth, &window->windowedHeight);
    if (!on) return true;
  }
  if (on) {
    SDL_GetWindowPosition(sdl, &window->windowedX, &window->windowedY);
    SDL_GetWindowSize(sdl, &window->windowedWidth, &window->windowedHeight);
    // Borderless over the display's bounds, also where no window manager
    // acts on the fullscreen request.
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(sdl);
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
    SDL_SetWindowSize(sdl, bounds.w, bounds.h);
    if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      return fail("cannot cover the desktop");
    window->desktop = true;
    return true;
  }
  if (SDL_SetWindowFullscreen(sdl, 0) != 0) return fail("cannot leave desktop fullscreen");
  window->desktop = false;
  SDL_SetWindowBordered(sdl, SDL_TRUE);
  SDL_SetWindowResizable(sdl, resizable ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(sdl, window->windowedWidth, window->windowedHeight);
  SDL_SetWindowPosition(sdl, window->windowedX, window->windowedY);
  return true;
}

void destroyWindow(Window* window) {
  if (!window) return;
  stopWatchingDisplay(window);
  leaveFullscreen(window);
  SDL_DestroyWindow(window->sdl);
  delete window;
}

bool leaveFullscreen(Window* window) {
  if (!window || !(window->fullscreen || window->desktop)) return true;
  window->fullscreen = window->desktop = false;
  return SDL_SetWindowFullscreen(window->sdl, 0) == 0 || fail("cannot restore the display mode");
}

void showAndFocus(Window* window) {
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
  // Some window managers refuse the focus to a window that did not ask for
  // it with a click; the show still runs, only keys go elsewhere.
  SDL_SetWindowInputFocus(window->sdl);
}

void placeOnTop(Window* window, int x, int y, Size outerSize) {
  SDL_SetWindowAlwaysOnTop(window->sdl, SDL_TRUE);
  // SDL places and sizes the client area; the frame is the window manager's
  // and unknown (0) without one.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  SDL_SetWindowSize(window->sdl, outerSize.width - left - right, outerSize.height - top - bottom);
  SDL_SetWindowPosition(window->sdl, x + left, y + top);
  SDL_ShowWindow(window->sdl);
}

GlDevice windowSurface(Window* window) { return window ? window->sdl : nullptr; }

GlContext createGlContext(Window* window) {
  return createGlContext(window, window ? window->profile : GlProfile::Compatibility);
}

GlContext createGlContext(Window* window, GlProfile profile) {
  requestGlProfile(profile);
  GlContext context = window ? SDL_GL_CreateContext(window->sdl) : nullptr;
  if (!context) fail("cannot create a GL context");
  keepGlDriverLoaded();
  return context;
}

void deleteGlContext(GlContext context) {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void swapBuffers(Window* window) {
  if (window) SDL_GL_SwapWindow(window->sdl);
}

int surfaceSamples() {
  int samples = 0;
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples) != 0) samples = 0;
  return samples;
}

SwapSync setSwapSync(bool wanted) {
  if (!wanted) {
    SDL_GL_SetSwapInterval(0);
    return SwapSync::Off;
  }
  if (SDL_GL_SetSwapInterval(-1) == 0) return SwapSync::Adaptive;
  if (SDL_GL_SetSwapInterval(1) == 0) return SwapSync::On;
  fail("the driver refused a swap interval");
  return SwapSync::Off;
}

void allowScreenSaver(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

const char* lastWindowError() { return lastError.c_str(); }

}  // namespace platform
