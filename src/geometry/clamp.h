#pragma once
// The clamps of the show's envelopes, written once. Both keep a NaN as it
// is (every comparison with it is false).

// To 0 .. 1; every time envelope is built from it: clamp01((time - start) * rate).
inline double clamp01(double x) {
  if (x < 0.0) return 0.0;
  if (x > 1.0) return 1.0;
  return x;
}

// To -1 .. 1.
inline double clampToSignedUnit(double x) {
  if (x < -1.0) return -1.0;
  if (x > 1.0) return 1.0;
  return x;
}
