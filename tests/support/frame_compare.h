#pragma once
// Pixel-by-pixel comparison of two frames of the same size (RGBA, or RGB).
#include <cstddef>
#include <cstdint>
#include <vector>

struct FrameDifference {
  int maxLevels = 0;            // largest difference of one channel, 0 .. 255
  size_t pixelsOver = 0;        // pixels with a channel differing by more than the allowance
  size_t pixels = 0;            // pixels compared
  double meanLevels = 0.0;      // mean absolute channel difference over R, G, B
  double fractionOver() const { return pixels ? static_cast<double>(pixelsOver) / pixels : 0.0; }
};

// How far a frame drawn by the shader renderer may be from the classic one
// (measured: tests/app/renderer_compare_test.cpp). A pixel's channel may
// differ by kRendererLevels; at most kRendererFractionOver of the pixels by
// more; the mean difference stays under kRendererMeanLevels.
constexpr int kRendererLevels = 3;
constexpr double kRendererFractionOver = 0.0005;
constexpr double kRendererMeanLevels = 0.1;

inline bool withinRendererTolerance(const FrameDifference& d) {
  return d.fractionOver() <= kRendererFractionOver && d.meanLevels <= kRendererMeanLevels;
}

// Compares R, G and B (alpha is not shown on screen); a pixel counts as
// different when a channel differs by more than `allowedLevels`. Pixels are
// `bytesPerPixel` bytes: 4 (RGBA) or 3 (RGB).
inline FrameDifference compareFrames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                     int allowedLevels, size_t bytesPerPixel = 4) {
  FrameDifference d;
  const size_t n = bytesPerPixel;
  if (a.size() != b.size()) {
    d.maxLevels = 255;
    d.pixelsOver = d.pixels = a.size() / n > b.size() / n ? a.size() / n : b.size() / n;
    return d;
  }
  double sum = 0.0;
  d.pixels = a.size() / n;
  for (size_t p = 0; p < d.pixels; ++p) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int diff = a[n * p + c] > b[n * p + c] ? a[n * p + c] - b[n * p + c] : b[n * p + c] - a[n * p + c];
      sum += diff;
      if (diff > worst) worst = diff;
    }
    if (worst > d.maxLevels) d.maxLevels = worst;
    if (worst > allowedLevels) ++d.pixelsOver;
  }
  d.meanLevels = d.pixels ? sum / (3.0 * d.pixels) : 0.0;
  return d;
}
