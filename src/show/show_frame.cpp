// One frame of the show.
#include <algorithm>

#include "gfx/draw.h"
#include "show/fade.h"
#include "show/show.h"
#include "show/show_end.h"
#include "show/show_music.h"
#include "timing/music_lock.h"

namespace show {

namespace {

constexpr float kMinFrameStep = 0.00001f;  // a single-precision constant

// The clock's step and what is recorded of it: the frame log (kept up to
// date in its file) and the music lock's statistics; a sound device gone
// since the last frame is told.
void stepClock(Show& show) {
  show.demoClock.advance();
  const DemoClock& clock = show.demoClock;
  if (clock.music.position) show.musicAtLastStep = heardSeconds(clock.music);
  if (show.settings.frameLogEnabled) {
    show.engine.recordFrame(1.0 / std::max(clock.dt, static_cast<double>(kMinFrameStep)), clock.demoTime, 0);
    saveFrameLogIfDue(show.engine.frameLog);
  }
  tellIfSoundGone(show);
  if (clock.demoTime > 2.0 && !show.ending && show.settings.reportRun)
    addMusicOffset(show.musicOffset, clock.music, clock.demoTime, clock.dt);
}

}  // namespace

FrameEnd frame(Show& show) {
  if (show.ended) return FrameEnd::ShowEnded;
  if (!show.paused) ++show.framesDrawn;  // a new picture, not the held one again
  if (show.paused || show.clockAtNextFrame) {
    // The clock stands: the frame at its time again, from the scene as it
    // stood before that frame. A seek's frame ends the hold unless paused;
    // the time until it was drawn is no step.
    show.scene.setTime(show.sceneTimeBefore);
    if (!show.paused) {
      show.clockAtNextFrame = false;
      show.demoClock.goOnFrom(show.demoClock.lastReading);
    }
  } else {
    stepClock(show);
    show.sceneTimeBefore = show.scene.time;
  }

  placePicture(show.view);  // a new drawable shows from this frame on
  // No clear here: the scene clears to its background colour and sets both
  // matrices before it draws anything.
  show.engine.textureBase = 0;
  // The scene slows the step down in places; it gets a copy, the clock's own
  // dt stays as it was.
  double dt = show.demoClock.dt;
  show.scene.render(dt, show.renderTarget, show.engine, show.frameInfo);

  if (fadeOutRuns(show.demoClock.demoTime, show.ending)) {
    const FadeLevel level = fadeLevel(show.demoClock.demoTime, show.fadeStart);
    setMusicVolume(show, level.volume);
    drawFadeOut(level.fade);
    if (level.finished) {
      show.ended = true;
      return FrameEnd::ShowEnded;
    }
  }
  if (show.settings.overlayEnabled) drawOverlay();
  return FrameEnd::Continue;
}

}  // namespace show
