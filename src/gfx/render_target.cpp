/*
 * Remembers the GL device and context current at create() and switches back to them in
 * beginView(), which therefore needs create() to have run.
 */
#include "gfx/render_target.h"

#include <initializer_list>

#include "gfx/draw.h"
#include "gfx/draw_error.h"

void RenderTarget::create() {
  deviceContext = platform::currentGlDevice();
  renderContext = platform::currentGlContext();
  using gfx::Capability;
  for (Capability capability :
       {Capability::AlphaTest, Capability::Blend, Capability::DepthTest, Capability::Dither, Capability::Fog,
        Capability::Lighting, Capability::LogicOp, Capability::StencilTest, Capability::Texture1D,
        Capability::Texture2D}) {
    gfx::disable(capability);
  }
}

void RenderTarget::beginView(double fieldOfViewOffset, double nearPlane, double farPlane) {
  if (!platform::makeGlCurrent(deviceContext, renderContext)) {
    // The failure is only noted, so the view below is still set.
    gfx::noteDrawError("making the window's GL context current failed; the previous context stays current");
  }
  // An offset of -15 gives a 60 degree view.
  gfx::loadPerspectiveView(75.0 + fieldOfViewOffset, 1.0, nearPlane, farPlane);
}
