/*
 * Converts a music source's frame position into seconds and gathers, frame by frame, how far demo
 * time is from it. The caller owns the source and the statistics, so nothing is kept here between
 * calls.
 */
#include "timing/music_lock.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio.h"
#include "timing/sound.h"

MusicSource heardMusicSource() {
  MusicSource source;
  source.position = [](void*) -> uint32_t { return sound::heardPosition(); };
  source.rate = [](void*) -> int32_t { return sound::rate(); };
  return source;
}

double heardSeconds(const MusicSource& source) {
  if (!source.position || !source.rate) return -1.0;
  const int32_t rate = source.rate(source.user);
  // The rate is asked first, so a rate of 0 neither divides nor asks for a position; position
  // 66150 at rate 44100 gives 1.5.
  return rate > 0 ? static_cast<double>(source.position(source.user)) / rate : -1.0;
}

void addMusicOffset(MusicOffsetStats& stats, const MusicSource& source, double demoTime, double dt) {
  const double music = heardSeconds(source);
  if (music < 0.0) return;
  const double wall = platform::audioClockSeconds();
  const double offset = demoTime - music;
  // Frames without music have returned above, so the pace is measured from the first frame that
  // had a position.
  if (stats.frames == 0) {
    stats.firstMusic = music;
    stats.firstWall = wall;
  }
  stats.lastMusic = music;
  stats.lastWall = wall;
  ++stats.frames;
  stats.sum += offset;
  stats.minimum = std::min(stats.minimum, offset);
  stats.maximum = std::max(stats.maximum, offset);
  stats.stepSum += dt;
}

std::string describeMusicOffset(const MusicOffsetStats& stats) {
  if (stats.frames == 0) return "no frames with music";
  const double wall = stats.lastWall - stats.firstWall;
  // A single frame spans no wall time and gives pace 0; 9.9 s of music over 10 s gives 0.9900.
  const double pace = wall > 0.0 ? (stats.lastMusic - stats.firstMusic) / wall : 0.0;
  char line[240];
  std::snprintf(line, sizeof line,
                "%lld frames: demo time minus music mean %+.2f ms, min %+.2f ms, max %+.2f ms; "
                "mean frame step %.2f ms; music pace %.4f of the wall clock",
                stats.frames, stats.sum / stats.frames * 1e3, stats.minimum * 1e3,
                stats.maximum * 1e3, stats.stepSum / stats.frames * 1e3, pace);
  return line;
}
