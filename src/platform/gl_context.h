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

// The kind of GL context to ask for: a desktop compatibility context (the
// fixed-function pipeline; the driver picks the version), a desktop 3.3 core
// context, or OpenGL ES 3.0 (GLES devices, WebGL 2).
enum class GlProfile { Compatibility, Core33, Es30 };

// Sets the window system's attributes for contexts made from now on (and,
// on some systems, for windows made from now on): the profile and version.
void requestGlProfile(GlProfile profile);

// The address of a GL entry point of the current context's driver (GL 1.2
// and later are not exported by every system's GL library); null when the
// driver has none.
void* glProcAddress(const char* name);

// The window of the calling thread's current GL context, or null.
GlDevice currentGlDevice();

// The calling thread's current GL context, or null.
GlContext currentGlContext();

// Makes `context` current on `device` for the calling thread, also when it is
// current already. Returns false when the switch failed; the previous context
// then stays current.
bool makeGlCurrent(GlDevice device, GlContext context);

}  // namespace platform
