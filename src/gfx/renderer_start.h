#pragma once
// Choosing the renderer together with the GL context it needs, and falling
// back to the classic renderer when the shader renderer cannot run here.
#include <functional>
#include <string>

#include "gfx/draw.h"
#include "platform/gl_context.h"

namespace gfx {

// The context a renderer draws on: Compatibility for Classic; for Shader a
// 3.3 core context on desktop systems, OpenGL ES 3.0 in the web build.
platform::GlProfile contextProfileFor(Renderer renderer);

// Makes a context of `profile` current, releasing any context it made
// before; false with `error` set when it cannot.
using MakeGlContext = std::function<bool(platform::GlProfile profile, std::string& error)>;

// Makes the context `wanted` needs with makeContext and starts drawing with
// `wanted`. When the shader renderer cannot run (its context cannot be made
// or startDrawing refuses it), sets `note` to one line saying why (for
// stderr), makes a compatibility context and starts Classic. `started` is
// the renderer drawing now. False, with `error` set, when not even the
// classic renderer can start.
bool startDrawingWithFallback(Renderer wanted, const MakeGlContext& makeContext, Renderer& started,
                              std::string& note, std::string& error);

}  // namespace gfx
