#include "gfx/draw_error.h"

#include <cstdio>

#include "gfx/gl_api.h"

namespace gfx {

namespace {

DrawError kept;

// GL's names for its error codes (by value: not every GL header has all).
std::string glErrorName(unsigned code) {
  switch (code) {
    case 0x0500: return "GL_INVALID_ENUM";
    case 0x0501: return "GL_INVALID_VALUE";
    case 0x0502: return "GL_INVALID_OPERATION";
    case 0x0503: return "GL_STACK_OVERFLOW";
    case 0x0504: return "GL_STACK_UNDERFLOW";
    case 0x0505: return "GL_OUT_OF_MEMORY";
    case 0x0506: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case 0x0507: return "GL_CONTEXT_LOST";
    default: break;
  }
  char text[32];
  std::snprintf(text, sizeof text, "GL error 0x%04X", code);
  return text;
}

// GL keeps at most one flag per kind of error; a lost context may keep
// answering, so the reading stops after this many.
constexpr int kMaxFlagsRead = 16;

}  // namespace

const DrawError& drawError() { return kept; }

DrawError takeDrawError() {
  DrawError taken = kept;
  kept = DrawError{};
  return taken;
}

void checkDrawErrors(const char* where) {
  for (int i = 0; i < kMaxFlagsRead; ++i) {
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    if (kept.text.empty()) kept = DrawError{code, glErrorName(code) + " after " + where};
  }
}

void noteDrawError(const std::string& text) {
  if (kept.text.empty()) kept = DrawError{0, text};
}

}  // namespace gfx
