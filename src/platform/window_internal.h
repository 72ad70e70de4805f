#pragma once
// Shared by the SDL platform's own files only (window, events, contexts).
#include <string>

#include "platform/display_watch.h"
#include "platform/gl_context.h"
#include "platform/window.h"

struct SDL_Window;

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  bool fullscreen = false;  // holds a fullscreen display mode
  bool desktop = false;     // covers the desktop at its own mode
  // The place and size (points) to give back when desktop fullscreen ends.
  int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
  GlProfile profile = GlProfile::Compatibility;  // the surface was made for
  // Called when the display's connection breaks (platform/display_watch.h).
  DisplayLostHandler onDisplayLost = nullptr;
  void* displayLostContext = nullptr;
};

// Sets SDL's GL attributes for the next surface made: colour, alpha, depth
// and stencil bits, double buffering, multisampling and the context profile.
// The one place both the window and the headless surface take them from.
// False with `error` for a format SDL cannot make (a colour depth other than
// 16, 24 or 32).
bool requestSurfaceFormat(const SurfaceFormat& format, std::string& error);

// The Window an SDL window belongs to, or null.
Window* windowFromSdl(SDL_Window* sdl);

}  // namespace platform
