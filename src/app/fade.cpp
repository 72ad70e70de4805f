// The fade-out at the end of the show and the brightening overlay.
#include <GL/gl.h>
#include <GL/glu.h>

#include "app/demo.h"
#include "app/show_state.h"
#include "scene/draw_helpers.h"
#include "timing/sound.h"

namespace app {
namespace {
// Single-precision constants used in double arithmetic.
constexpr float kFadeDone = 0.999f;
constexpr float kNearPlane = 0.1f;
}  // namespace

// A negative `fadeStart` means no fade has begun: the first call stores the current demo time
// there, so progress starts at 0 and later calls measure from that moment.
FadeLevel fadeLevel(double demoTime, double& fadeStart) {
  if (fadeStart < 0.0) fadeStart = demoTime;
  const double progress = (demoTime - fadeStart) * fadeRate;
  FadeLevel level;
  // Clamped so that the volume stays within 0..255 however far the clock runs past the fade.
  level.fade = progress < 0.0 ? 0.0 : (progress > 1.0 ? 1.0 : progress);
  // The cast truncates: a fade of 0.5 gives 127.5, so 127. Above kFadeDone less than 0.26 is left,
  // so the volume is already 0 when `finished` turns true.
  level.volume = static_cast<int>(255.0 - level.fade * 255.0);
  level.finished = level.fade > kFadeDone;
  return level;
}

bool fadeOutStep() {
  const FadeLevel level = fadeLevel(show().demoClock.demoTime, show().fadeStart);
  if (show().settings.soundEnabled) sound::setVolume(level.volume);

  // Darken: multiply the picture by (1 - fade).
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // The attribute stack does not hold matrix contents, so this projection stays in place after
  // glPopAttrib; drawOverlay loads its own.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 1.0, kNearPlane, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(0.0, 3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
  glScalef(1.0f, 1.0f, 0.7f);
  glEnable(GL_BLEND);
  // The quad adds no colour of its own; it scales what is there by one minus its grey, so a fade
  // of 0.25 keeps 75% of each channel.
  glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
  glDisable(GL_LIGHTING);
  const auto fade = static_cast<GLfloat>(level.fade);
  glColor3f(fade, fade, fade);
  glDisable(GL_TEXTURE_2D);
  const double angle = 0.0, size = 50.0;  // covers the whole view at this distance
  drawFacingQuad(angle, size, size);
  glPopMatrix();
  glPopAttrib();

  return level.finished;
}

void drawOverlay() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  resetDrawState();
  glPushMatrix();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(75.0, 1.0, 0.01, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 1.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  // Plain addition: each channel rises by 0.018, about 4.6 steps of 255, and stops at full
  // brightness.
  glBlendFunc(GL_ONE, GL_ONE);
  glColor3f(0.018f, 0.018f, 0.018f);
  glPushMatrix();
  const double angle = 0.0, size = 3.0;
  drawFacingQuad(angle, size, size);
  glPopMatrix();
  glPopMatrix();
  glPopAttrib();
}

}  // namespace app
