#include "assetgen/music_timeline.h"

#include <cmath>

namespace assetgen {

double demoTimeAtScene(double s) {
  // The scene step is the demo step times (1 − 0.1·ramp(35, 37)) ·
  // (1 − 0.22·ramp(65, 67)); integrate its inverse piece by piece.
  if (s <= 35.0) return s;
  const double t37 = 35.0 - 20.0 * std::log(0.9);
  if (s <= 37.0) return 35.0 - 20.0 * std::log(1.0 - 0.05 * (s - 35.0));
  const double t65 = t37 + (65.0 - 37.0) / 0.9;
  if (s <= 65.0) return t37 + (s - 37.0) / 0.9;
  const double k = 1.0 / (0.9 * 0.11);
  const double t67 = t65 - k * std::log(1.0 - 0.22);
  if (s <= 67.0) return t65 - k * std::log(1.0 - 0.11 * (s - 65.0));
  return t67 + (s - 67.0) / (0.9 * 0.78);
}

double secondsAtBeat(double beat) {
  constexpr double kStart = 13.0;        // bar 0: the beat enters
  constexpr double kFlashBeat = 56.0;    // bar 14: the red flash
  constexpr double kCalmBeat = 60.0;     // bar 15: the background starts going black
  const double flash = demoTimeAtScene(39.9);
  const double calm = demoTimeAtScene(42.0);
  const double beatLength = (flash - kStart) / kFlashBeat;
  if (beat <= kFlashBeat) return kStart + beat * beatLength;
  if (beat <= kCalmBeat) return flash + (beat - kFlashBeat) / (kCalmBeat - kFlashBeat) * (calm - flash);
  return demoTimeAtScene(42.0 + (beat - kCalmBeat) * 0.5);
}

}  // namespace assetgen
