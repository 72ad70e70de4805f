#pragma once
// Where the music's beats fall in music (demo) time, placed on the show's
// moments through the scene clock's rule (scene/scene_clock.h), so that a
// change to the clock moves the music with the pictures.
//
// The piece is written in bars of four beats:
// - bar 0 (beat 0) starts at 13 s, when the textured ribbons start to grow;
//   bars before it are the opening;
// - bars 0 … 14 run at one tempo (≈ 123 bpm with the show's clock) so that
//   bar 14 starts on the red flash (scene 39.9);
// - bar 14 is the hit, stretched to end when the background starts going
//   black (scene 42);
// - from bar 15 on, one bar is two seconds of scene time: the music slows
//   with the pictures, and the glow ring (scene 43), the rosettes (44, 45,
//   …), the white background (52), the closing pictures (58, 62, 67) land on
//   bar or half-bar lines.
#include "scene/scene_clock.h"

namespace assetgen {

// Music seconds at a beat (beat 0 = 13 s; negative beats are the opening)
// under the given scene clock.
double secondsAtBeat(double beat, const SceneClockRule& clock = kSceneClock);

inline double secondsAtBar(double bar, const SceneClockRule& clock = kSceneClock) {
  return secondsAtBeat(4.0 * bar, clock);
}

}  // namespace assetgen
