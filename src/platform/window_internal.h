#pragma once
// Shared by window.cpp and messages.cpp only.
#include <string>

#include "platform/messages.h"
#include "platform/window.h"

struct SDL_Window;

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  WindowProcedure procedure = nullptr;
  std::string className;
  PixelFormat format;
};

// The Window an SDL window belongs to, or null.
Window* windowFromSdl(SDL_Window* sdl);

}  // namespace platform
