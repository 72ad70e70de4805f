/*
 * Hands the choice of renderer to the fallback start; its note reaches stderr only after success,
 * while a failure returns just `error`.
 */
#include "app/drawing_start.h"

#include <cstdio>

namespace app {

bool startDrawingLayer(gfx::Renderer wanted, const gfx::MakeGlContext& makeContext, gfx::Renderer& started,
                       std::string& error) {
  std::string note;
  if (!gfx::startDrawingWithFallback(wanted, makeContext, started, note, error)) return false;
  if (!note.empty()) std::fprintf(stderr, "zentrova: %s\n", note.c_str());
  return true;
}

}  // namespace app
