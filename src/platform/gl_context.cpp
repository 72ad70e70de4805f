/*
 * Wraps the SDL calls that describe a GL context and make one current. requestSurfaceFormat sets
 * the buffer sizes and then the profile through requestGlProfile. SDL only records these
 * attributes, so they must be set before the window and context are created.
 */
#include "platform/gl_context.h"

#include <SDL.h>

#include <string>

#include "platform/window_internal.h"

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
  // Attributes persist in SDL, so the version is set here too; otherwise a 3.3 asked for earlier
  // would remain.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

bool requestSurfaceFormat(const SurfaceFormat& format, std::string& error) {
  // Depths 24 and 32 both keep 8 bits per colour, as alpha is asked for separately; 16 splits into
  // 5 + 6 + 5.
  int red = 8, green = 8, blue = 8;
  if (format.colourBits == 16) {
    red = 5, green = 6, blue = 5;
  } else if (format.colourBits != 24 && format.colourBits != 32) {
    // Refused before any attribute is set, so the earlier request stays whole.
    error = "unsupported colour depth " + std::to_string(format.colourBits);
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
  // Zero or fewer samples turns off both settings, clearing an earlier multisample request.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, format.multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.multisamples > 0 ? format.multisamples : 0);
  // Immediate mode and the fixed-function pipeline need a compatibility
  // context; the shader renderer asks for core or ES.
  requestGlProfile(format.profile);
  return true;
}

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool makeGlCurrent(GlDevice device, GlContext context) {
  return SDL_GL_MakeCurrent(device, static_cast<SDL_GLContext>(context)) == 0;
}

}  // namespace platform
