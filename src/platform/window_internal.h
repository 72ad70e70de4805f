#pragma once
// Shared by window.cpp and events.cpp only.
#include "platform/gl_context.h"

struct SDL_Window;

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  bool fullscreen = false;  // holds a fullscreen display mode
  GlProfile profile = GlProfile::Compatibility;  // the surface was made for
};

// The Window an SDL window belongs to, or null.
Window* windowFromSdl(SDL_Window* sdl);

}  // namespace platform
