// The fade-out at the end of the show and the brightening overlay.
#include "gfx/draw.h"

#include "show/fade.h"
#include "geometry/clamp.h"
#include "scene/draw_helpers.h"
#include "show/picture_view.h"

namespace show {
namespace {
// A single-precision constant used in double arithmetic.
constexpr float kFadeDone = 0.999f;
}  // namespace

// A negative fadeStart means the fade has not begun, so the caller must keep the variable between
// frames. With a start at 100, demo time 101 gives fade 0.35 and volume 165 (165.75 truncated).
// The fade is finished about 2.85 seconds after its start, when the volume is already 0.
FadeLevel fadeLevel(double demoTime, double& fadeStart) {
  if (fadeStart < 0.0) fadeStart = demoTime;
  const double progress = (demoTime - fadeStart) * fadeRate;
  FadeLevel level;
  level.fade = clamp01(progress);
  level.volume = static_cast<int>(255.0 - level.fade * 255.0);
  level.finished = level.fade > kFadeDone;
  return level;
}

void drawFadeOut(double fadeLevel) {
  gfx::pushState();
  loadWindowProjection(1.0);
  gfx::pushMatrix();
  gfx::loadIdentity();
  // The view looks along the y axis, so y cannot be the up vector; z is used instead.
  gfx::lookAt(0.0, 3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
  gfx::scale(1.0f, 1.0f, 0.7f);
  gfx::enable(gfx::Capability::Blend);
  // The quad's own colour is multiplied by zero and only weakens what is already there: fade 0.35
  // leaves 0.65 of each channel.
  gfx::blendFunc(gfx::BlendFactor::Zero, gfx::BlendFactor::OneMinusSrcColor);
  gfx::disable(gfx::Capability::Lighting);
  const auto fade = static_cast<float>(fadeLevel);
  gfx::colour(fade, fade, fade);
  gfx::disable(gfx::Capability::Texture2D);
  const double angle = 0.0, size = 50.0;  // covers the whole view at this distance
  drawFacingQuad(angle, size, size);
  gfx::popMatrix();
  gfx::popState();
}

void drawOverlay() {
  gfx::pushState();
  resetDrawState();
  gfx::pushMatrix();
  gfx::loadPerspectiveView(75.0, 1.0, 0.01, 10.0);
  gfx::lookAt(0.0, 1.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
  gfx::disable(gfx::Capability::DepthTest);
  gfx::disable(gfx::Capability::Lighting);
  gfx::disable(gfx::Capability::Texture2D);
  gfx::enable(gfx::Capability::Blend);
  // Source and picture are summed unweighted, so 0.018 is about 4.6 steps of an 8-bit channel.
  gfx::blendFunc(gfx::BlendFactor::One, gfx::BlendFactor::One);
  gfx::colour(0.018f, 0.018f, 0.018f);
  gfx::pushMatrix();
  const double angle = 0.0, size = 3.0;
  drawFacingQuad(angle, size, size);
  gfx::popMatrix();
  gfx::popMatrix();
  gfx::popState();
}

}  // namespace show
