/*
 * Writes the run's facts to stderr when the settings ask for it. Each report function tests that
 * setting itself, so callers need no check of their own. The first-frame and screen reports
 * remember in state.report what they have said and stay quiet until there is news; the other two
 * print on each call.
 */
#include "show/run_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "show/show.h"
#include "gfx/draw.h"
#include "platform/window.h"
#include "timing/music_lock.h"

namespace show {

// `none` is returned for zero or negative counts, and must not be null then.
std::string multisamplingText(int samples, const char* none) {
  return samples > 0 ? std::to_string(samples) + " samples a pixel" : none;
}

// Unset, empty and exactly "0" mean no; other values, even "no" or "00", mean yes.
bool reportAskedByEnvironment() {
  const char* ask = std::getenv("ZENTROVA_REPORT_RUN");
  return ask && *ask && std::strcmp(ask, "0") != 0;
}

void reportFirstFrameIfAsked(Show& state, const SurfaceFacts& surface) {
  if (state.report.firstFrameReported || state.framesDrawn == 0 || !state.settings.reportRun) return;
  state.report.firstFrameReported = true;
  std::fprintf(stderr, "zentrova: first frame shown, demo time %.6f\n", state.demoClock.demoTime);
  // The user's own choice is named ahead of a refusal by the system; with neither, the text stays
  // empty and no brackets are printed.
  const std::string why = !state.settings.vsync              ? " (--no-vsync)"
                          : surface.swapSyncRefusal.empty() ? ""
                                                            : " (" + surface.swapSyncRefusal + ")";
  std::fprintf(stderr, "zentrova: vsync %s%s; multisampling %s\n", platform::swapSyncName(surface.swapSync),
               why.c_str(), multisamplingText(surface.samples, "off").c_str());
}

// Can be called every frame: it prints only when the picture, the drawable's size or the window
// mode differs from the last report. All three are stored together, so one change gives one line.
void reportScreenIfAsked(Show& state, platform::WindowMode windowMode) {
  if (state.framesDrawn == 0 || !state.settings.reportRun) return;
  const PixelRect& picture = state.view.placed;
  const platform::Size drawable = state.view.drawable;
  RunReport& said = state.report;
  if (picture == said.reportedPicture && drawable.width == said.reportedDrawable.width &&
      drawable.height == said.reportedDrawable.height && windowMode == said.reportedMode)
    return;
  said.reportedPicture = picture;
  said.reportedDrawable = drawable;
  said.reportedMode = windowMode;
  const char* mode = platform::windowModeName(windowMode);
  std::fprintf(stderr, "zentrova: screen: %s, drawable %dx%d, picture %dx%d at %d,%d, demo time %.6f, step %.6f\n",
               mode, drawable.width, drawable.height, picture.width, picture.height, picture.x, picture.y,
               state.demoClock.demoTime, state.demoClock.dt);
}

void reportControlIfAsked(const Show& state, const char* what) {
  if (!state.settings.reportRun) return;
  const double heard = heardSeconds(state.demoClock.music);
  // A negative position means there is no music time to show, so the shorter line is printed.
  if (heard >= 0.0) {
    std::fprintf(stderr, "zentrova: %s, demo time %.6f, music %.6f, step %.6f, music at that frame %.6f\n", what,
                 state.demoClock.demoTime, heard, state.demoClock.dt, state.musicAtLastStep);
  } else {
    std::fprintf(stderr, "zentrova: %s, demo time %.6f, step %.6f\n", what, state.demoClock.demoTime,
                 state.demoClock.dt);
  }
}

void reportRunIfAsked(const Show& state) {
  if (!state.settings.reportRun) return;
  std::fprintf(stderr, "zentrova: renderer %s\n", gfx::rendererName(state.settings.renderer));
  // framesDrawn is passed to %lld without a cast, so its type must remain long long.
  std::fprintf(stderr, "zentrova: %lld frames drawn, demo time %.6f, fade start %.6f, last step %.6f\n",
               state.framesDrawn, state.demoClock.demoTime, state.fadeStart, state.demoClock.dt);
  // An offset with no frames behind it has nothing to describe, so the line is left out.
  if (state.musicOffset.frames > 0)
    std::fprintf(stderr, "zentrova: music lock: %s\n", describeMusicOffset(state.musicOffset).c_str());
}

}  // namespace show
