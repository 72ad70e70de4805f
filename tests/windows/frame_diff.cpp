// Compares two PNG frames pixel by pixel (R, G, B) and says how far apart
// they are; for the Windows capture check (run_wine_capture.sh).
//   frame_diff exact|renderers A.png B.png
// exact: every pixel equal. renderers: within the tolerance between the two
// renderers (support/frame_compare.h). Exit status 0 when they match, 1 when
// they do not, 2 when a file cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "capture/png_file.h"
#include "support/frame_compare.h"

namespace {
bool readRgba(const char* path, std::vector<uint8_t>& rgba, int& width, int& height) {
  std::vector<uint8_t> rgb;
  std::string error;
  if (!capture::readPngRgb(path, rgb, width, height, error)) {
    std::fprintf(stderr, "frame_diff: %s\n", error.c_str());
    return false;
  }
  rgba.assign(rgb.size() / 3 * 4, 255);
  for (size_t p = 0; p < rgb.size() / 3; ++p)
    for (size_t c = 0; c < 3; ++c) rgba[4 * p + c] = rgb[3 * p + c];
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "exact" && mode != "renderers") {
    std::fprintf(stderr, "usage: frame_diff exact|renderers A.png B.png\n");
    return 2;
  }
  std::vector<uint8_t> a, b;
  int widthA = 0, heightA = 0, widthB = 0, heightB = 0;
  if (!readRgba(argv[2], a, widthA, heightA) || !readRgba(argv[3], b, widthB, heightB)) return 2;
  if (widthA != widthB || heightA != heightB) {
    std::printf("sizes differ: %dx%d and %dx%d\n", widthA, heightA, widthB, heightB);
    return 1;
  }
  const bool exact = mode == "exact";
  const FrameDifference d = compareFrames(a, b, exact ? 0 : kRendererLevels);
  std::printf("largest %d levels; %zu of %zu pixels differ by more than %d (%.4f %%); mean %.4f levels\n",
              d.maxLevels, d.pixelsOver, d.pixels, exact ? 0 : kRendererLevels, 100.0 * d.fractionOver(),
              d.meanLevels);
  return (exact ? d.maxLevels == 0 : withinRendererTolerance(d)) ? 0 : 1;
}
