#include "assetgen/music_timeline.h"

namespace assetgen {

double secondsAtBeat(double beat, const SceneClockRule& clock) {
  constexpr double kStart = 13.0;        // bar 0: the beat enters
  constexpr double kFlashBeat = 56.0;    // bar 14: the red flash
  constexpr double kCalmBeat = 60.0;     // bar 15: the background starts going black
  const double flash = demoTimeAtScene(39.9, clock);
  const double calm = demoTimeAtScene(42.0, clock);
  const double beatLength = (flash - kStart) / kFlashBeat;
  if (beat <= kFlashBeat) return kStart + beat * beatLength;
  if (beat <= kCalmBeat) return flash + (beat - kFlashBeat) / (kCalmBeat - kFlashBeat) * (calm - flash);
  return demoTimeAtScene(42.0 + (beat - kCalmBeat) * 0.5, clock);
}

}  // namespace assetgen
