#pragma once
// The scene's random source: one program-wide 32-bit linear congruential
// sequence, state <- state * 214013 + 2531011 (mod 2^32), starting at 1 when
// the program starts. Every layer reseeds it and then consumes its draws in a
// fixed order, so a layer's random choices depend on the scene time alone.
// Deliberately not the C library's rand(): the exact sequence is part of the
// picture.
#include <cstdint>

// Sets the state to `seed`.
void seedRandom(uint32_t seed);

// Advances the state once and returns (state >> 16) & 32767, 0 .. 32767.
int32_t randomDraw();

// One draw scaled by 1/32767: 0 .. 1, both ends included (32767 gives 1).
double randomUnit();
