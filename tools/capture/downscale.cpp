/*
 * Shrinks a picture by averaging square blocks of pixels through two lookup tables, one from sRGB
 * bytes to 16-bit linear light and one back. For each output row, the decoded values of factor
 * source rows are summed per pixel and channel, then divided and encoded. The tables are built on
 * first use and only read afterwards.
 */
#include "capture/downscale.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace capture {

namespace {

constexpr int kLinearMax = 65535;  // linear light in 16 bits

// sRGB byte -> linear light, 0 .. 65535, rounded.
const std::array<uint16_t, 256>& decodeTable() {
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const double c = v / 255.0;
      const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      t[static_cast<size_t>(v)] = static_cast<uint16_t>(std::lround(linear * kLinearMax));
    }
    return t;
  }();
  return table;
}

// Linear light 0 .. 65535 -> the nearest sRGB byte. Every byte survives a
// decode and encode unchanged: neighbouring bytes lie at least 19 linear
// steps apart.
const std::vector<uint8_t>& encodeTable() {
  static const std::vector<uint8_t> table = [] {
    // One entry more than kLinearMax, because 65535 itself is an index: a white block averages to
    // exactly that.
    std::vector<uint8_t> t(kLinearMax + 1);
    for (int l = 0; l <= kLinearMax; ++l) {
      const double linear = static_cast<double>(l) / kLinearMax;
      const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
      t[static_cast<size_t>(l)] = static_cast<uint8_t>(std::lround(c * 255.0));
    }
    return t;
  }();
  return table;
}

}  // namespace

// Rows are packed without padding in both pictures, and the two must not overlap, as memcpy
// requires.
void boxDownscale(const uint8_t* source, int width, int height, int factor, uint8_t* target) {
  const size_t targetRow = static_cast<size_t>(width) * 4;
  if (factor <= 1) {
    std::memcpy(target, source, targetRow * static_cast<size_t>(height));
    return;
  }
  const auto& decode = decodeTable();
  const auto& encode = encodeTable();
  const size_t sourceRow = targetRow * static_cast<size_t>(factor);
  // A sum stays far below the uint32_t limit: factor 4 adds 16 values of at most 65535, or
  // 1048560.
  const uint32_t count = static_cast<uint32_t>(factor * factor);
  std::vector<uint32_t> sums(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int dy = 0; dy < factor; ++dy) {
      const uint8_t* row = source + (static_cast<size_t>(y) * factor + static_cast<size_t>(dy)) * sourceRow;
      for (int x = 0; x < width; ++x) {
        uint32_t* sum = &sums[static_cast<size_t>(x) * 3];
        const uint8_t* pixel = row + static_cast<size_t>(x) * factor * 4;
        for (int dx = 0; dx < factor; ++dx, pixel += 4) {
          sum[0] += decode[pixel[0]];
          sum[1] += decode[pixel[1]];
          sum[2] += decode[pixel[2]];
        }
      }
    }
    uint8_t* out = target + static_cast<size_t>(y) * targetRow;
    for (int x = 0; x < width; ++x, out += 4) {
      const uint32_t* sum = &sums[static_cast<size_t>(x) * 3];
      // Adding count / 2 rounds to nearest. Two black and two white pixels at factor 2 sum to
      // 131070; (131070 + 2) / 4 is 32768, which encodes to 188, where averaging the bytes would
      // give about 128.
      for (int c = 0; c < 3; ++c) out[c] = encode[(sum[c] + count / 2) / count];
      out[3] = 255;
    }
  }
}

}  // namespace capture
