// Setting the show to a demo time, pausing and resuming.
#include <algorithm>

#include "show/fade.h"
#include "show/fixed_step.h"
#include "show/show.h"
#include "show/show_music.h"

namespace show {

namespace {

// The fixed-step run's clocks at the show's step rate, built on first use.
const Timeline& timelineOf(Show& show) {
  buildTimeline(show.timeline, std::max(show.settings.stepRate, 1));
  return show.timeline;
}

// The music's volume at the clock's demo time: the fade-out's, or full.
int musicVolumeNow(const Show& show) {
  if (!show.ending || show.fadeStart < 0.0) return 255;
  double fadeStart = show.fadeStart;
  return fadeLevel(show.demoClock.demoTime, fadeStart).volume;
}

}  // namespace

int64_t seek(Show& show, double seconds) {
  const Timeline& timeline = timelineOf(show);
  const int64_t frame = std::min(firstFrameAtOrAfter(seconds, timeline.framesPerSecond), timeline.lastFrame);
  const TimelineFrame& at = timeline.frames[static_cast<size_t>(frame)];

  // The clock as the fixed-step run's after frame `frame`, which is drawn
  // next without a step; the scene as it stood before that frame.
  show.demoClock.demoTime = at.demoTime;
  show.demoClock.dt = at.dt;
  show.demoClock.goOnFrom(at.timerSeconds);
  show.clockAtNextFrame = true;
  show.sceneTimeBefore = timeline.frames[static_cast<size_t>(frame - 1)].sceneTime;
  show.scene.setTime(show.sceneTimeBefore);

  // The end rule and the fade as that run has them at this frame.
  const bool fading = frame >= timeline.firstFadeFrame && timeline.firstFadeFrame > 0;
  show.ending = fading;
  show.endRequested = false;
  show.ended = false;
  show.fadeStart = fading ? timeline.frames[static_cast<size_t>(timeline.firstFadeFrame)].demoTime : -1.0;
  if (show.paused) {
    holdMusic(show);
  } else {
    playMusicFrom(show, at.demoTime, musicVolumeNow(show));
  }
  return frame;
}

void pause(Show& show) {
  if (show.paused) return;
  show.paused = true;
  holdMusic(show);
}

void resume(Show& show) {
  if (!show.paused) return;
  show.paused = false;
  show.demoClock.goOnFrom(show.demoClock.lastReading);
  playMusicFrom(show, show.demoClock.demoTime, musicVolumeNow(show));
}

double demoTime(const Show& show) { return show.demoClock.demoTime; }

double showLength(Show& show) {
  const Timeline& timeline = timelineOf(show);
  return timeline.frames[static_cast<size_t>(timeline.lastFrame)].demoTime;
}

}  // namespace show
