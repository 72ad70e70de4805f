#pragma once
// The calling thread's current GL context and the surface it draws to, and
// switching back to them. A thin layer over SDL's GL context calls, so that
// code outside the platform layer never includes SDL.
struct SDL_Window;

namespace platform {

#ifdef __EMSCRIPTEN__
struct Window;
// The surface (the page's canvas) a GL context draws to; null when none is current.
using GlDevice = Window*;
#else
// The surface (window) a GL context draws to; null when none is current.
using GlDevice = SDL_Window*;
#endif
// A GL rendering context (SDL_GLContext; on the web a WebGL context handle);
// null when none is current.
using GlContext = void*;

// The window of the calling thread's current GL context, or null.
GlDevice currentGlDevice();

// The calling thread's current GL context, or null.
GlContext currentGlContext();

// Makes `context` current on `device` for the calling thread, also when it is
// current already. Returns false when the switch failed; the previous context
// then stays current.
bool makeGlCurrent(GlDevice device, GlContext context);

}  // namespace platform
