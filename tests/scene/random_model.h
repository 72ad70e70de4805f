#pragma once
// An independent model of the scene's random source for the tests: the same
// linear congruential sequence, state <- state * 214013 + 2531011 (mod 2^32),
// written out here rather than taken from the scene's code.
#include <cstdint>

struct RandomModel {
  uint32_t state;

  // The next draw, 0 .. 32767.
  int32_t draw() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 32767u);
  }
  // The next draw times 1/32767: 0 .. 1, both ends included.
  double unit() { return static_cast<double>(draw()) * (1.0 / 32767.0); }
  void skip(int n) {
    for (int i = 0; i < n; ++i) draw();
  }
};
