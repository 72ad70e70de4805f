#include "platform/gl_context.h"

#include <SDL.h>

namespace platform {

GlDevice currentGlDevice() { return SDL_GL_GetCurrentWindow(); }

GlContext currentGlContext() { return SDL_GL_GetCurrentContext(); }

bool makeGlCurrent(GlDevice device, GlContext context) {
  return SDL_GL_MakeCurrent(device, static_cast<SDL_GLContext>(context)) == 0;
}

}  // namespace platform
