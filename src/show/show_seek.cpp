// Setting the show to a demo time, pausing and resuming.
#include <algorithm>

#include "show/fade.h"
#include "show/fixed_step.h"
#include "show/show.h"
#include "show/show_music.h"

namespace show {

namespace {

// The clock's timer goes on from `reading` seconds at the counter's present
// value: the time since the counter was last read is no step.
void holdTimerAt(DemoClock& clock, double reading) {
  clock.timer.totalSeconds = reading;
  clock.timer.lastCount = clock.timer.source.count(clock.timer.source.user);
  clock.lastReading = reading;
}

// The music's volume at the clock's demo time: the fade-out's, or full.
int musicVolumeNow(const Show& show) {
  if (!show.ending || show.fadeStart < 0.0) return 255;
  double fadeStart = show.fadeStart;
  return fadeLevel(show.demoClock.demoTime, fadeStart).volume;
}

}  // namespace

void seek(Show& show, double seconds) {
  buildTimeline(show.timeline, std::max(show.settings.stepRate, 1));
  const Timeline& timeline = show.timeline;
  const int64_t frame = std::min(firstFrameAtOrAfter(seconds, timeline.framesPerSecond), timeline.lastFrame);
  const TimelineFrame& at = timeline.frames[static_cast<size_t>(frame)];

  // The clock as the fixed-step run's after frame `frame`, which is drawn
  // next without a step; the scene as it stood before that frame.
  show.demoClock.demoTime = at.demoTime;
  show.demoClock.dt = at.dt;
  holdTimerAt(show.demoClock, at.timerSeconds);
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
}

void pause(Show& show) {
  if (show.paused) return;
  show.paused = true;
  holdMusic(show);
}

void resume(Show& show) {
  if (!show.paused) return;
  show.paused = false;
  holdTimerAt(show.demoClock, show.demoClock.timer.totalSeconds);
  playMusicFrom(show, show.demoClock.demoTime, musicVolumeNow(show));
}

double demoTime(const Show& show) { return show.demoClock.demoTime; }

double showLength(Show& show) {
  buildTimeline(show.timeline, std::max(show.settings.stepRate, 1));
  return show.timeline.frames[static_cast<size_t>(show.timeline.lastFrame)].demoTime;
}

}  // namespace show
