/*
 * Hands a block's start and time between threads through a sequence counter, and estimates the
 * heard frame from them.
 */
#include "timing/play_position.h"

#include <algorithm>

void publishBlock(PlayClock& clock, uint64_t blockStart, double blockTime) {
  // Calls must not overlap, since the counter is loaded and stored in separate steps.
  const uint32_t seq = clock.sequence.load(std::memory_order_relaxed);
  clock.sequence.store(seq + 1);  // odd: an update is under way
  clock.blockStart.store(blockStart);
  clock.blockTime.store(blockTime);
  clock.sequence.store(seq + 2);
}

void readBlock(const PlayClock& clock, uint64_t& blockStart, double& blockTime) {
  for (;;) {
    const uint32_t before = clock.sequence.load();
    if (before & 1u) continue;
    blockStart = clock.blockStart.load();
    blockTime = clock.blockTime.load();
    // A changed counter means the pair may mix two blocks, so it is read again.
    if (clock.sequence.load() == before) return;
  }
}

double heardFrame(uint64_t blockStart, double blockTime, double now, double rate,
                  int bufferFrames, int latencyFrames) {
  // At rate 44100, 0.01 s gives 441 frames; 0.05 s would give 2205 but stops at a 1024-frame
  // buffer.
  const double played = std::clamp((now - blockTime) * rate, 0.0, static_cast<double>(bufferFrames));
  return std::max(0.0, static_cast<double>(blockStart) + played - static_cast<double>(latencyFrames));
}
