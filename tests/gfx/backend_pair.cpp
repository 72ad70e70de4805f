#include "backend_pair.h"

#include "gfx/gl_api.h"
#include "platform/headless_gl.h"

namespace {

struct Contexts {
  platform::HeadlessGl classic;
  platform::HeadlessGl shader;
  std::string error;
  bool made = false;
};

// Kept until the process ends, like the other GL fixtures: tearing a context
// down unloads the driver before the leak checker names its allocations.
Contexts& contexts() {
  static Contexts c;
  if (!c.made) {
    c.made = true;
    if (!platform::createHeadlessGl(c.classic, kPictureSide, kPictureSide, c.error,
                                    platform::GlProfile::Compatibility) ||
        !platform::createHeadlessGl(c.shader, kPictureSide, kPictureSide, c.error, platform::GlProfile::Core33)) {
      c.error = "cannot make the test contexts: " + c.error;
    }
  }
  return c;
}

}  // namespace

bool useRenderer(gfx::Renderer renderer, std::string& error) {
  Contexts& c = contexts();
  if (!c.error.empty()) {
    error = c.error;
    return false;
  }
  gfx::stopDrawing();
  const platform::HeadlessGl& gl = renderer == gfx::Renderer::Shader ? c.shader : c.classic;
  if (!platform::makeGlCurrent(gl.window, gl.context)) {
    error = "cannot make the context current";
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }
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
  const GLenum first = glGetError();
  while (glGetError() != GL_NO_ERROR) {
  }
  return first;
}
