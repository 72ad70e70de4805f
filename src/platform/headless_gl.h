#pragma once
// A GL context without a display, for tests, benchmarks and
// offline capture. Uses SDL's "offscreen" video driver (EGL pbuffer on Mesa),
// which renders the same pictures as a window under X; on Windows a hidden
// window (a window system is needed there: under wine, an X server).
#include <string>

#include "platform/gl_context.h"

struct SDL_Window;

namespace platform {

struct HeadlessGl {
  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  int width = 0;
  int height = 0;
};

// Creates and makes current a width x height context of `profile` with
// double buffer, RGBA 8/8/8/8, depth 24 and stencil 8. Returns false and
// fills `error` when no context can be made.
bool createHeadlessGl(HeadlessGl& gl, int width, int height, std::string& error,
                      GlProfile profile = GlProfile::Compatibility);

// Releases the context and the window; safe on a record never created.
void destroyHeadlessGl(HeadlessGl& gl);

}  // namespace platform
