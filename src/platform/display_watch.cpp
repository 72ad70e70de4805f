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

}  // namespace

void watchDisplay(Window* window, DisplayLostHandler onLost, void* context) {
  if (!window || !window->sdl) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return;
  window->onDisplayLost = onLost;
  window->displayLostContext = context;
  XSetIOErrorHandler(quietIoError);
  XSetIOErrorExitHandler(info.info.x11.display, onConnectionLost, window);
}

#else

void watchDisplay(Window*, DisplayLostHandler, void*) {}

#endif

}  // namespace platform
