#pragma once
// The scene's random source: a 32-bit linear congruential sequence,
// state <- state * 214013 + 2531011 (mod 2^32), starting at 1. Scene::init
// makes one for the start-up tables (letters, random points), which take
// its first draws on every init; every layer seeds one of its own each frame
// and consumes its draws in a fixed order. No source outlives the call that
// made it, so a layer's random choices depend on the scene time alone and a
// second scene in the same process starts as the first.
// Deliberately not the C library's rand(): the exact sequence is part of the
// picture.
#include <cstdint>

struct RandomSource {
  uint32_t state = 1;  // as if seeded with 1
};

// Sets the state to `seed`.
void seedRandom(RandomSource& source, uint32_t seed);

// Advances the state once and returns (state >> 16) & 32767, 0 .. 32767.
int32_t randomDraw(RandomSource& source);

// One draw scaled by 1/32767: 0 .. 1, both ends included (32767 gives 1).
double randomUnit(RandomSource& source);
