/*
 * Writes the run report to stderr in three parts: one at the first frame, one whenever the screen
 * changes and a summary at the end of the run. The frame loop calls the first two after each
 * buffer swap, and they stay silent until a frame has been drawn. What was already said is kept in
 * the show record, so a fresh record reports anew.
 */
#include "app/run_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/show_state.h"
#include "gfx/draw.h"
#include "platform/window.h"
#include "timing/music_lock.h"

namespace app {

std::string multisamplingText(int samples, const char* none) {
  return samples > 0 ? std::to_string(samples) + " samples a pixel" : none;
}

// Unset, empty and exactly "0" mean no; any other value, "00" or "no" included, asks for the
// report.
bool reportAskedByEnvironment() {
  const char* ask = std::getenv("ZENTROVA_REPORT_RUN");
  return ask && *ask && std::strcmp(ask, "0") != 0;
}

void reportFirstFrameIfAsked() {
  ShowState& state = show();
  if (state.firstFrameReported || state.framesDrawn == 0 || !state.settings.reportRun) return;
  state.firstFrameReported = true;
  std::fprintf(stderr, "zentrova: first frame shown, demo time %.6f\n", state.demoClock.demoTime);
  // --no-vsync is tested first, so it hides any refusal by the driver; with neither, nothing
  // follows the mode's name.
  const std::string why = !state.settings.vsync            ? " (--no-vsync)"
                          : state.swapSyncRefusal.empty() ? ""
                                                          : " (" + state.swapSyncRefusal + ")";
  std::fprintf(stderr, "zentrova: vsync %s%s; multisampling %s\n", platform::swapSyncName(state.swapSync),
               why.c_str(),
               multisamplingText(state.samples, "off").c_str());
}

void reportScreenIfAsked() {
  ShowState& state = show();
  if (state.framesDrawn == 0 || !state.settings.reportRun) return;
  const PixelRect& picture = state.view.placed;
  const platform::Size drawable = state.view.drawable;
  const platform::WindowMode windowMode = platform::windowMode(state.window);
  // The demo time is printed but not compared, otherwise an unchanged screen would give a line
  // every frame.
  if (picture == state.reportedPicture && drawable.width == state.reportedDrawable.width &&
      drawable.height == state.reportedDrawable.height && windowMode == state.reportedMode)
    return;
  state.reportedPicture = picture;
  state.reportedDrawable = drawable;
  state.reportedMode = windowMode;
  const char* mode = platform::windowModeName(windowMode);
  std::fprintf(stderr, "zentrova: screen: %s, drawable %dx%d, picture %dx%d at %d,%d, demo time %.6f, step %.6f\n",
               mode, drawable.width, drawable.height, picture.width, picture.height, picture.x, picture.y,
               state.demoClock.demoTime, state.demoClock.dt);
}

// showMain calls this after destroyWindow, so it reads what the record kept and asks the window
// nothing.
void reportRunIfAsked() {
  const ShowState& state = show();
  if (!state.settings.reportRun) return;
  std::fprintf(stderr, "zentrova: renderer %s\n", gfx::rendererName(state.settings.renderer));
  // A --loop restart resets the fade start to -1 and the clock to 0 but not the frame count, which
  // covers all rounds.
  std::fprintf(stderr, "zentrova: %lld frames drawn, demo time %.6f, fade start %.6f, last step %.6f\n",
               state.framesDrawn, state.demoClock.demoTime, state.fadeStart, state.demoClock.dt);
  if (state.musicOffset.frames > 0)
    std::fprintf(stderr, "zentrova: music lock: %s\n", describeMusicOffset(state.musicOffset).c_str());
}

}  // namespace app
