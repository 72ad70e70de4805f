#pragma once
// The fade-out at the end of the show and the brightening overlay, drawn by
// the frame driver over the scene's picture.

namespace show {

// Fade progress per second of demo time (a single-precision constant).
constexpr double fadeRate = 0.35f;

// The fade-out's numbers for one frame at `demoTime`. The first call sets
// fadeStart. fade = clamp01((demoTime - fadeStart) * fadeRate);
// volume = 255 - fade * 255 truncated toward zero; finished once fade > 0.999f.
struct FadeLevel {
  double fade = 0.0;
  int volume = 255;
  bool finished = false;
};
FadeLevel fadeLevel(double demoTime, double& fadeStart);

// Darkens the whole picture: every colour channel times (1 - fade), fade
// 0 .. 1, through the window's projection.
void drawFadeOut(double fade);

// Adds 0.018 to every colour channel of the whole picture.
void drawOverlay();

}  // namespace show
