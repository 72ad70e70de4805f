#include "scene/random_source.h"

namespace {
uint32_t state = 1;  // the sequence starts at 1, as if seeded with 1
}  // namespace

void seedRandom(uint32_t seed) { state = seed; }

int32_t randomDraw() {
  state = state * 214013u + 2531011u;  // unsigned arithmetic wraps mod 2^32
  return static_cast<int32_t>((state >> 16) & 32767u);
}

double randomUnit() { return randomDraw() * (1.0 / 32767.0); }
