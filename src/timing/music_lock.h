#pragma once
// The music lock's source when the show plays music: the heard position and
// the rate of the playing music (sound::heardPosition() and sound::rate());
// and a diagnostic of how closely the demo time follows it.
#include <string>

#include "timing/demo_clock.h"

MusicSource heardMusicSource();

// The position `source` reports now, in seconds; negative when it has none
// (no position function, or a rate of 0: nothing plays).
double heardSeconds(const MusicSource& source);

// Demo time minus heard music time, gathered frame by frame.
struct MusicOffsetStats {
  long long frames = 0;
  double sum = 0.0;         // seconds
  double minimum = 1e300;   // seconds
  double maximum = -1e300;  // seconds
  double stepSum = 0.0;     // sum of the frames' dt, seconds
  double firstMusic = 0.0, firstWall = 0.0;  // music and wall-clock seconds at the first frame
  double lastMusic = 0.0, lastWall = 0.0;    // ... and at the latest one
};

// Adds one frame: the clock's demo time and step just after it advanced,
// against the position `source` reports now.
void addMusicOffset(MusicOffsetStats& stats, const MusicSource& source, double demoTime, double dt);

// One line: frames, mean / min / max offset and mean frame step in ms, and
// the music's pace against the wall clock (the lock settles about
// step * (20 - 19 * pace) ahead of the music).
std::string describeMusicOffset(const MusicOffsetStats& stats);
