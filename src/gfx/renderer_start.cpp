/*
 * Pairs each renderer with its context profile and starts drawing, with the classic renderer as
 * the second attempt when the shader one fails.
 */
#include "gfx/renderer_start.h"

namespace gfx {

platform::GlProfile contextProfileFor(Renderer renderer) {
  if (renderer == Renderer::Classic) return platform::GlProfile::Compatibility;
#if defined(__EMSCRIPTEN__)
  return platform::GlProfile::Es30;
#else
  return platform::GlProfile::Core33;
#endif
}

bool startDrawingWithFallback(Renderer wanted, const MakeGlContext& makeContext, Renderer& started,
                              std::string& note, std::string& error) {
  note.clear();
  if (wanted == Renderer::Shader) {
    std::string why;
    // The && keeps startDrawing from running without a new context. Either failure is reported in
    // `why`, so a successful fallback leaves `error` untouched.
    if (makeContext(contextProfileFor(Renderer::Shader), why) && startDrawing(Renderer::Shader, why)) {
      started = Renderer::Shader;
      return true;
    }
    note = "the shader renderer cannot run here (" + why + "); drawing with the classic renderer";
  }
  if (!makeContext(platform::GlProfile::Compatibility, error) || !startDrawing(Renderer::Classic, error)) {
    return false;
  }
  started = Renderer::Classic;
  return true;
}

}  // namespace gfx
