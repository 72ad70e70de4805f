#pragma once
// The drawing layer started on a context the driver makes, with the one
// fallback rule of the player and the headless runs.
#include <string>

#include "gfx/draw.h"
#include "gfx/renderer_start.h"

namespace app {

// Makes the context the `wanted` renderer needs (through makeContext) and
// starts the drawing layer on it. When the shader renderer cannot run, one
// line on stderr says why and the classic one draws instead. `started` is
// the renderer in use. False with `error` when no renderer can start.
bool startDrawingLayer(gfx::Renderer wanted, const gfx::MakeGlContext& makeContext, gfx::Renderer& started,
                       std::string& error);

}  // namespace app
