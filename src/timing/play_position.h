#pragma once
// Where the listener is in the music. The audio thread publishes, with every
// block it mixes, the block's first frame and the clock time at which it was
// mixed; the main thread reads the pair consistently and interpolates from
// that time to now. This gives a position that moves smoothly between
// blocks instead of in block-sized steps.
#include <atomic>
#include <cstdint>

// One writer (the audio thread), any number of readers; a sequence counter
// makes the pair read consistently without a lock.
struct PlayClock {
  std::atomic<uint32_t> sequence{0};
  std::atomic<uint64_t> blockStart{0};  // first device frame of the newest block
  std::atomic<double> blockTime{0.0};   // clock seconds at which that block was mixed
};

void publishBlock(PlayClock& clock, uint64_t blockStart, double blockTime);
void readBlock(const PlayClock& clock, uint64_t& blockStart, double& blockTime);

// The device frame being heard at `now`: the newest block's start plus the
// frames played since it was mixed (at `rate` frames per second, at most one
// block of `bufferFrames`, never negative), minus the frames still queued in
// front of it (`latencyFrames`), and never below 0.
double heardFrame(uint64_t blockStart, double blockTime, double now, double rate,
                  int bufferFrames, int latencyFrames);
