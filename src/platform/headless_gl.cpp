#include "platform/headless_gl.h"
#include "platform/gl_driver_pin.h"
#include "platform/window_internal.h"

#include <SDL.h>

namespace platform {

namespace {
// SDL's offscreen driver makes its GL contexts through EGL, which Windows
// lacks: there the context belongs to a hidden window of the system's own
// driver (drawn into its back buffer and read from there, never shown).
#if defined(_WIN32)
constexpr const char* kVideoDriver = "windows";
#else
constexpr const char* kVideoDriver = "offscreen";
#endif
}  // namespace

bool createHeadlessGl(HeadlessGl& gl, int width, int height, std::string& error, GlProfile profile) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, kVideoDriver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the ") + kVideoDriver + " video driver: " + SDL_GetError();
    return false;
  }
  // The window's surface format, with an alpha channel.
  SurfaceFormat format;
  format.alphaBits = 8;
  format.profile = profile;
  requestSurfaceFormat(format, error);  // cannot fail for 32-bit colour

  gl.window = SDL_CreateWindow("zentrova-headless", 0, 0, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!gl.window) {
    error = std::string("cannot create an offscreen GL surface: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  gl.context = SDL_GL_CreateContext(gl.window);
  keepGlDriverLoaded();
  if (!gl.context) {
    error = std::string("cannot create a GL context: ") + SDL_GetError();
    SDL_DestroyWindow(gl.window);
    gl.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GL_MakeCurrent(gl.window, static_cast<SDL_GLContext>(gl.context));
  gl.width = width;
  gl.height = height;
  return true;
}

void destroyHeadlessGl(HeadlessGl& gl) {
  if (gl.context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl.context));
  if (gl.window) {
    SDL_DestroyWindow(gl.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  gl = HeadlessGl{};
}

}  // namespace platform
