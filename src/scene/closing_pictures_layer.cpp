/*
 * Draws three pictures that fade in and out in turn while the camera moves towards them. One set
 * of alphas serves two passes, first shadows that only darken, then the pictures in colour; the
 * order matters because each pass blends over what is already there.
 */
#include "gfx/draw.h"

#include "geometry/clamp.h"
#include "scene/draw_helpers.h"
#include "scene/engine.h"
#include "scene/layers.h"
#include "scene/texture_ids.h"

// The third picture starts to fade out at 70, before its rise would end at 70.33, so it peaks at
// 0.8 * 0.9 = 0.72 and is gone by 73.33.
ClosingAlphas closingPictureAlphas(double time) {
  return ClosingAlphas{
      0.8 * (clamp01((time - 58.0) * 0.3) - clamp01((time - 62.0) * 0.3)),
      0.8 * (clamp01((time - 62.0) * 0.3) - clamp01((time - 66.0) * 0.3)),
      0.8 * (clamp01((time - 67.0) * 0.3) - clamp01((time - 70.0) * 0.3)),
  };
}

namespace {

void drawPicture(Engine& engine, int32_t texture, double alpha, double size) {
  engine.bindTexture(texture);
  gfx::pushMatrix();
  gfx::colour(1.0f, 0.8f, 0.8f, static_cast<float>(alpha));
  drawFacingQuad(0.0, size, size);
  gfx::popMatrix();
}

}  // namespace

void drawClosingPictures(double time, Engine& engine) {
  gfx::pushMatrix();
  gfx::loadIdentity();
  gfx::lookAt(0.0, 0.0, 11.0 - (time - 55.0) * 0.4, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);  // moving in
  gfx::enable(gfx::Capability::Blend);
  gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
  gfx::enable(gfx::Capability::Texture2D);
  const ClosingAlphas alphas = closingPictureAlphas(time);

  // Pass 0 is the shadow at x = 0.1, pass 1 the pictures at x = 0.2: the
  // translations add up.
  for (int pass = 0; pass < 2; ++pass) {
    gfx::translate(0.1f, 0.0f, 0.0f);
    if (pass == 0) {
      // The source factor is zero, so the tint has no effect and the destination is multiplied by
      // one minus the source alpha.
      gfx::blendFunc(gfx::BlendFactor::Zero, gfx::BlendFactor::OneMinusSrcAlpha);
    } else {
      gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
    }
    drawPicture(engine, kClosingPicture1, alphas.a1, 3.0);
    drawPicture(engine, kClosingPicture2, alphas.a2, 2.5);
    drawPicture(engine, kClosingPicture3, alphas.a3, 1.7);
  }
  gfx::popMatrix();
}
