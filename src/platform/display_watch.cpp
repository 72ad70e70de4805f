#include "platform/display_watch.h"

#include <cstdio>
#include <cstdlib>

#if defined(ZENTROVA_WITH_X11)
// Before the X headers, whose macros (None, Status, ...) would clash.
#include "platform/window_internal.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace platform {

#if defined(ZENTROVA_WITH_X11)
namespace {

// The X library's own handler would print its line and end the process
// before the program could say anything: this one leaves it all to the
// connection's exit handler below.
int quietIoError(Display*) { return 0; }

// Runs once the connection is known to be broken; must not return to the
// X library, so it ends the process after the program's handler.
void onConnectionLost(Display* display, void* data) {
  const Window& window = *static_cast<const Window*>(data);
  const char* name = display ? DisplayString(display) : nullptr;
  if (window.onDisplayLost) window.onDisplayLost(window.displayLostContext, name && *name ? name : "(unnamed)");
  std::fflush(nullptr);
  // No atexit handlers: the GL driver's would talk to the dead connection.
  std::_Exit(1);
}

// The window's X connection; null where the window is not on X11.
Display* displayOf(const Window* window) {
  if (!window || !window->sdl) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

void watchDisplay(Window* window, DisplayLostHandler onLost, void* context) {
  Display* display = displayOf(window);
  if (!display) return;
  window->onDisplayLost = onLost;
  window->displayLostContext = context;
  XSetIOErrorHandler(quietIoError);
  XSetIOErrorExitHandler(display, onConnectionLost, window);
}

void stopWatchingDisplay(Window* window) {
  if (!window || !window->onDisplayLost) return;
  window->onDisplayLost = nullptr;
  Display* display = displayOf(window);
  if (!display) return;
  XSetIOErrorHandler(nullptr);  // the X library's own again
  XSetIOErrorExitHandler(display, nullptr, nullptr);
}

#else

void watchDisplay(Window*, DisplayLostHandler, void*) {}
void stopWatchingDisplay(Window*) {}

#endif

}  // namespace platform
