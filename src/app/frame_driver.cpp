#include "app/frame_driver.h"

#include <algorithm>

#include "app/fade.h"
#include "app/show_end.h"
#include "app/show_state.h"
#include "platform/events.h"
#include "scene/scene.h"
#include "timing/music_lock.h"

namespace app {

namespace {
constexpr float kMinFrameStep = 0.00001f;  // a single-precision constant
}  // namespace

FrameEnd renderFrame() {
  ShowState& state = show();
  ++state.framesDrawn;
  state.demoClock.advance();
  if (state.settings.frameLogEnabled)
    state.engine.recordFrame(1.0 / std::max(state.demoClock.dt, static_cast<double>(kMinFrameStep)),
                             state.demoClock.demoTime, 0);
  if (state.demoClock.demoTime > 2.0 && !state.ending && state.settings.reportRun)
    addMusicOffset(state.musicOffset, state.demoClock.music, state.demoClock.demoTime, state.demoClock.dt);

  placePicture(state.view);  // a new drawable shows from this frame on
  // No clear here: the scene clears to its background colour and sets both
  // matrices before it draws anything.
  state.engine.textureBase = 0;
  // The scene slows the step down in places; it gets a copy, the clock's own
  // dt stays as it was.
  double dt = state.demoClock.dt;
  state.scene->render(dt, state.renderTarget, state.engine, state.frameInfo);

  if (fadeOutRuns(state.demoClock.demoTime, state.ending) && fadeOutStep()) return FrameEnd::ShowEnded;
  if (state.settings.overlayEnabled) drawOverlay();
  return FrameEnd::Continue;
}

FrameEnd runIdlePass() {
  ShowState& state = show();
  const FrameEnd end = state.active ? renderFrame() : FrameEnd::Continue;
  if (end == FrameEnd::ShowEnded) return end;
  if (state.keys[platform::keyIndex(platform::Key::Escape)]) {
    state.endRequested = true;
    state.ending = true;
  }
  return end;
}

}  // namespace app
