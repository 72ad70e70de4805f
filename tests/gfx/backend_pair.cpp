/*
 * Gives a test one current GL context out of three made together on first use, with the renderer
 * started on it. A test calls useRenderer, draws through gfx::, reads the pixels and then the
 * errors. Errors gather in the drawing layer, in GL's flags and in one message log shared by both
 * debug contexts; useRenderer clears the first two and leaves the log.
 */
#include "backend_pair.h"

#include <SDL.h>

#include "gfx/draw_error.h"
#include "gfx/gl_api.h"
#include "platform/headless_gl.h"

namespace {

struct DebugLog {
  int errors = 0;
  std::string last;
};
DebugLog debugLog;

void GLAPIENTRY onDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*) {
  if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR) {
    ++debugLog.errors;
    debugLog.last = message;
  }
}

// A debug context of the profile, its messages delivered to onDebugMessage
// as they happen.
bool createDebugContext(platform::HeadlessGl& gl, platform::GlProfile profile, std::string& error) {
  // SDL keeps this attribute for contexts made later, so it goes back to 0 below, even when
  // creation fails.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
  const bool made = platform::createHeadlessGl(gl, kPictureSide, kPictureSide, error, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  if (!made) return false;
  auto callback = reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(platform::glProcAddress("glDebugMessageCallback"));
  if (!callback) {
    error = "the context has no glDebugMessageCallback";
    return false;
  }
  // Synchronous delivery runs the callback inside the GL call that caused it, on the same thread,
  // so the log needs no lock and is up to date when read.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  callback(onDebugMessage, nullptr);
  return true;
}

struct Contexts {
  platform::HeadlessGl classic;
  platform::HeadlessGl shader;
  platform::HeadlessGl es;
  std::string error;
  bool made = false;
};

// Kept until the process ends, like the other GL fixtures: tearing a context
// down unloads the driver before the leak checker names its allocations.
Contexts& contexts() {
  static Contexts c;
  if (!c.made) {
    // Set before the attempt: a failure is not tried again, and its error text stays to fail each
    // later useRenderer.
    c.made = true;
    if (!platform::createHeadlessGl(c.classic, kPictureSide, kPictureSide, c.error,
                                    platform::GlProfile::Compatibility) ||
        !createDebugContext(c.shader, platform::GlProfile::Core33, c.error) ||
        !createDebugContext(c.es, platform::GlProfile::Es30, c.error)) {
      c.error = "cannot make the test contexts: " + c.error;
    }
  }
  return c;
}

}  // namespace

bool useRenderer(gfx::Renderer renderer, std::string& error, bool es) {
  Contexts& c = contexts();
  if (!c.error.empty()) {
    error = c.error;
    return false;
  }
  // Stops the earlier drawing while its own context is still current, ahead of the switch.
  gfx::stopDrawing();
  const platform::HeadlessGl& gl = renderer == gfx::Renderer::Classic ? c.classic : es ? c.es : c.shader;
  if (!platform::makeGlCurrent(gl.window, gl.context)) {
    error = "cannot make the context current";
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
  gfx::takeDrawError();
  return gfx::startDrawing(renderer, error);
}

std::vector<uint8_t> readPicture() {
  gfx::finish();
  std::vector<uint8_t> pixels(static_cast<size_t>(kPictureSide * kPictureSide * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kPictureSide, kPictureSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

unsigned glErrorNow() {
  // The layer's error wins, as it was read from GL before the flags checked here.
  const gfx::DrawError kept = gfx::takeDrawError();
  const GLenum first = glGetError();
  while (glGetError() != GL_NO_ERROR) {
  }
  return kept.glError != 0 ? kept.glError : first;
}

int debugErrorsSinceLastCall(std::string& lastMessage) {
  const int errors = debugLog.errors;
  lastMessage = debugLog.last;
  debugLog = DebugLog{};
  return errors;
}
