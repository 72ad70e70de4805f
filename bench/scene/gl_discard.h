#pragma once
// A GL whose rendering is discarded. Linking gl_discard.cpp into an
// executable replaces, for the code linked statically into it, every GL and
// GLU entry point the scene calls by a function that does nothing but count:
// the scene runs its real code path (geometry, random draws, matrices it
// computes) while the driver's work (transformation, rasterisation) is left
// out. Only for benchmarks: the executable has no real GL for these calls.
#include <cstdint>

namespace gl_discard {

struct Counts {
  int64_t vertices = 0;
  int64_t primitives = 0;  // glBegin calls
  int64_t calls = 0;       // every other intercepted call
  // FNV-1a hash of the primitive modes, vertices, colours and texture
  // coordinates sent, bit for bit: equal hashes mean an unchanged picture.
  // Kept only while `hashing` is on (it costs more than the scene's work).
  bool hashing = false;
  uint64_t streamHash = 14695981039346656037ull;
};

Counts& counts();

}  // namespace gl_discard
