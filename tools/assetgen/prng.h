#pragma once
// The generator's own random source, so that every run writes the same bytes:
// SplitMix64, a tiny well-mixed 64-bit sequence fully fixed by its seed.
#include <cstdint>

namespace assetgen {

struct Prng {
  std::uint64_t state;
};

inline std::uint64_t nextBits(Prng& prng) {
  std::uint64_t z = (prng.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uniform in [0, 1), 53 bits of resolution.
inline double nextUnit(Prng& prng) { return static_cast<double>(nextBits(prng) >> 11) * (1.0 / 9007199254740992.0); }

// Uniform in [-1, 1).
inline double nextSigned(Prng& prng) { return 2.0 * nextUnit(prng) - 1.0; }

}  // namespace assetgen
