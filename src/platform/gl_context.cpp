#include "platform/gl_context.h"

#include <SDL.h>

namespace platform {

GlDevice currentGlDevice() { return SDL_GL_GetCurrentWindow(); }

GlContext currentGlContext() { return SDL_GL_GetCurrentContext(); }

void requestGlProfile(GlProfile profile) {
  switch (profile) {
    case GlProfile::Core33:
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      return;
    case GlProfile::Es30:
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      return;
    case GlProfile::Compatibility:
      break;
  }
  // SDL's own defaults: the driver's newest compatibility context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool makeGlCurrent(GlDevice device, GlContext context) {
  return SDL_GL_MakeCurrent(device, static_cast<SDL_GLContext>(context)) == 0;
}

}  // namespace platform
