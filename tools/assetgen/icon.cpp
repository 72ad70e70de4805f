/*
 * Paints the title card at its own size, averages it down to a square and saves the result as a
 * PNG. The pixels pass from a float canvas through toBytes as RGB triples, and are then reordered
 * into the four-byte layout the PNG writer takes.
 */
#include "assetgen/icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assetgen/textures.h"
#include "capture/png_file.h"

namespace assetgen {

namespace {

// Area-weighted resampling: each destination pixel averages the part of the
// source it covers, so thin strokes fade instead of vanishing.
Canvas resampled(const Canvas& source, int width, int height) {
  Canvas out = makeCanvas(width, height, Rgb{});
  // The two ratios are independent, so a card that is not square is squeezed to fit rather than
  // cropped.
  const double sx = double(source.width) / width, sy = double(source.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * sy, y1 = y0 + sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * sx, x1 = x0 + sx;
      Rgb sum{};
      double weight = 0;
      // For y0 = 2.5 and y1 = 5.0 this visits rows 2, 3 and 4 with weights 0.5, 1 and 1. The min
      // stops a y1 rounded slightly past the last row from reading outside the source.
      for (int j = int(y0); j < std::min(source.height, int(std::ceil(y1))); ++j) {
        const double wy = std::min(y1, j + 1.0) - std::max(y0, double(j));
        for (int i = int(x0); i < std::min(source.width, int(std::ceil(x1))); ++i) {
          const double w = wy * (std::min(x1, i + 1.0) - std::max(x0, double(i)));
          const Rgb& p = source.pixels[size_t(j) * source.width + i];
          sum.r += float(w * p.r);
          sum.g += float(w * p.g);
          sum.b += float(w * p.b);
          weight += w;
        }
      }
      // Dividing by the weight actually gathered, not by sx * sy, keeps edge pixels at full
      // brightness when the clamp trims their area.
      if (weight > 0) out.pixels[size_t(y) * width + x] = scaled(sum, float(1.0 / weight));
    }
  }
  return out;
}

}  // namespace

Canvas paintIcon(const Font& font, int size) {
  return resampled(paintTitleCard(font), size, size);
}

bool writeIcon(const Font& font, int size, const std::string& path, std::string& error) {
  if (size < 16 || size > 512) {
    error = "icon size " + std::to_string(size) + " is not between 16 and 512";
    return false;
  }
  const std::vector<std::uint8_t> rgb = toBytes(paintIcon(font, size));
  // The vector starts zeroed, so the unused fourth byte of each pixel stays 0 and the output is
  // repeatable.
  std::vector<std::uint8_t> bgrx(size_t(size) * size * 4);
  for (size_t i = 0, n = size_t(size) * size; i < n; ++i) {
    bgrx[4 * i + 0] = rgb[3 * i + 2];
    bgrx[4 * i + 1] = rgb[3 * i + 1];
    bgrx[4 * i + 2] = rgb[3 * i + 0];
  }
  return capture::writePngBgrx(path, bgrx.data(), size, size, capture::PngCompression::Fast, error);
}

}  // namespace assetgen
