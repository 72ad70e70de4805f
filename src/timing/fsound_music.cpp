/*
 * Hands channel 0 of the sound layer to the demo clock as its music source, and gathers per-frame
 * figures on how far demo time stands from the heard music.
 */
#include "timing/fsound_music.h"

#include <algorithm>
#include <cstdio>

#include "timing/fsound.h"

MusicSource fsoundMusicSource() {
  MusicSource source;
  source.position = [](void*) -> uint32_t { return FSOUND_GetCurrentPosition(0); };
  source.rate = [](void*) -> int32_t { return FSOUND_GetFrequency(0); };
  return source;
}

void addMusicOffset(MusicOffsetStats& stats, const MusicSource& source, double demoTime, double dt) {
  if (!source.position || !source.rate) return;
  const int32_t rate = source.rate(source.user);
  // A rate of 0 means nothing plays on the channel; such a frame enters no figure, and the
  // division below never sees zero.
  if (rate <= 0) return;
  // Positive when the demo runs ahead: demo time 2.00 s with frame 87318 heard at 44100 Hz (1.98
  // s) gives +0.02.
  const double offset = demoTime - static_cast<double>(source.position(source.user)) / rate;
  ++stats.frames;
  stats.sum += offset;
  stats.minimum = std::min(stats.minimum, offset);
  stats.maximum = std::max(stats.maximum, offset);
  stats.stepSum += dt;
}

std::string describeMusicOffset(const MusicOffsetStats& stats) {
  if (stats.frames == 0) return "no frames with music";
  char line[200];
  std::snprintf(line, sizeof line,
                "%lld frames: demo time minus music mean %+.2f ms, min %+.2f ms, max %+.2f ms; "
                "mean frame step %.2f ms",
                stats.frames, stats.sum / stats.frames * 1e3, stats.minimum * 1e3,
                stats.maximum * 1e3, stats.stepSum / stats.frames * 1e3);
  return line;
}
