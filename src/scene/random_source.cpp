/*
 * Steps a caller-owned generator whose sequence is fixed entirely by its seed.
 */
#include "scene/random_source.h"

void seedRandom(RandomSource& source, uint32_t seed) { source.state = seed; }

// From state 1 the first step gives 2745024, and the draw is 41.
int32_t randomDraw(RandomSource& source) {
  source.state = source.state * 214013u + 2531011u;  // unsigned arithmetic wraps mod 2^32
  return static_cast<int32_t>((source.state >> 16) & 32767u);
}

double randomUnit(RandomSource& source) { return randomDraw(source) * (1.0 / 32767.0); }
