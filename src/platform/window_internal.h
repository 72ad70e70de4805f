#pragma once
// Shared by window.cpp and events.cpp only.
struct SDL_Window;

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;
  bool fullscreen = false;  // holds a fullscreen display mode
};

// The Window an SDL window belongs to, or null.
Window* windowFromSdl(SDL_Window* sdl);

}  // namespace platform
