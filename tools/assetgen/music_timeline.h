#pragma once
// Where the music's beats fall in music (demo) time.
//
// The show's scene clock runs at the demo clock's pace until scene time 35,
// then slows to 0.9 of it by 37, and again by a further 0.78 from 65 to 67.
// The piece is written in bars of four beats:
// - bar 0 (beat 0) starts at 13 s, when the textured ribbons start to grow;
//   bars before it are the opening;
// - bars 0 … 14 run at one tempo (≈ 123 bpm) so that bar 14 starts on the
//   red flash (scene 39.9);
// - bar 14 is the hit, stretched to end when the background starts going
//   black (scene 42);
// - from bar 15 on, one bar is two seconds of scene time: the music slows
//   with the pictures (108 bpm, easing to 84 bpm over scene 65 … 67), and the
//   glow ring (scene 43), the rosettes (44, 45, …), the white background (52),
//   the closing pictures (58, 62, 67) land on bar or half-bar lines.
namespace assetgen {

// Demo (music) seconds at which the scene clock reads `sceneTime`.
double demoTimeAtScene(double sceneTime);

// Music seconds at a beat (beat 0 = 13 s; negative beats are the opening).
double secondsAtBeat(double beat);

inline double secondsAtBar(double bar) { return secondsAtBeat(4.0 * bar); }

}  // namespace assetgen
