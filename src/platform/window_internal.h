#pragma once
// Shared by window.cpp and events.cpp only.
#include "platform/gl_context.h"

struct SDL_Window;

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  bool fullscreen = false;  // holds a fullscreen display mode
  bool desktop = false;     // covers the desktop at its own mode
  // The place and size (points) to give back when desktop fullscreen ends.
  int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
  GlProfile profile = GlProfile::Compatibility;  // the surface was made for
};

// The Window an SDL window belongs to, or null.
Window* windowFromSdl(SDL_Window* sdl);

}  // namespace platform
