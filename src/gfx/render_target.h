#pragma once
// The surface the scene draws into: the driver's window (or canvas, or
// headless surface) and its GL context, captured when the show starts (and
// again when its GPU objects are remade), and the per-frame switch to the
// scene's view. The show holds one; the driver owns what it captures.
#include "platform/gl_context.h"

struct RenderTarget {
  // Not owned: the window code creates and destroys both. Null until create().
  platform::GlDevice deviceContext = nullptr;
  platform::GlContext renderContext = nullptr;

  // Captures the calling thread's current window and GL context, then
  // disables alpha test, blending, depth test, dithering, fog, lighting,
  // logic op, stencil test and 1D and 2D texturing. Call with the driver's
  // context current, before the first frame on it.
  void create();

  // Makes the captured context current (also when it is already), sets the
  // projection to a perspective of 75 + fieldOfViewOffset degrees vertically,
  // aspect 1, from nearPlane to farPlane (the Engine's view parameters), and
  // leaves an identity model-view matrix selected. A failed switch leaves
  // the previous context current (the view is set on that one) and is kept
  // as the drawing layer's error (gfx/draw_error.h).
  void beginView(double fieldOfViewOffset, double nearPlane, double farPlane);
};
