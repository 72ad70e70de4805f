#pragma once
// The clamp every time envelope is built from: clamp01((time - start) * rate).
inline double clamp01(double x) {
  if (x < 0.0) return 0.0;
  if (x > 1.0) return 1.0;
  return x;
}
