/*
 * Software painting on a float RGB canvas stored row by row. The painters work out a coverage for
 * each pixel and hand it to blendPixel, which does the clipping and mixing. Masks carry an origin
 * offset, and growing or blurring one enlarges it and moves that origin back, so the result still
 * lines up with the shape it came from. Values stay in float until toBytes clamps and rounds them.
 */
#include "assetgen/raster.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Canvas makeCanvas(int width, int height, Rgb fill) {
  Canvas canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  return canvas;
}

void blendPixel(Canvas& canvas, int x, int y, Rgb colour, float coverage, bool wrapX) {
  if (coverage <= 0.0f || y < 0 || y >= canvas.height) return;
  if (wrapX) {
    // In C++ the remainder keeps the sign of x, so with a width of 512, x = -3 gives -3 and the
    // next line makes it 509. Rows are clipped, not wrapped.
    x %= canvas.width;
    if (x < 0) x += canvas.width;
  } else if (x < 0 || x >= canvas.width) {
    return;
  }
  // Coverage above 1 would push the colour past its target. At 0.25, a channel at 0.2 painted with
  // 1.0 becomes 0.4.
  coverage = std::min(coverage, 1.0f);
  Rgb& p = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x];
  p.r += (colour.r - p.r) * coverage;
  p.g += (colour.g - p.g) * coverage;
  p.b += (colour.b - p.b) * coverage;
}

void paintField(Canvas& canvas, Rgb colour, const std::function<float(double, double)>& coverageAt) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      // Coverage is sampled at the pixel centre, hence the added 0.5.
      blendPixel(canvas, x, y, colour, coverageAt(x + 0.5, y + 0.5));
    }
  }
}

void paintShaded(Canvas& canvas, const std::function<Paint(double, double)>& paintAt) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const Paint p = paintAt(x + 0.5, y + 0.5);
      blendPixel(canvas, x, y, p.colour, p.coverage);
    }
  }
}

void paintMask(Canvas& canvas, const Mask& mask, int x, int y, Rgb colour, float opacity, bool wrapX) {
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      const float c = mask.coverage[static_cast<std::size_t>(my) * mask.width + mx] * opacity;
      blendPixel(canvas, x + mask.originX + mx, y + mask.originY + my, colour, c, wrapX);
    }
  }
}

// Stamps a round brush at each covered pixel. Overlapping stamps keep the larger value instead of
// adding up, so coverage never exceeds that of the source.
Mask dilate(const Mask& mask, int radius) {
  Mask out;
  out.width = mask.width + 2 * radius;
  out.height = mask.height + 2 * radius;
  out.originX = mask.originX - radius;
  out.originY = mask.originY - radius;
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float c = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
      if (c <= 0.0f) continue;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          // A round brush with a one-pixel soft rim.
          const float w = edgeCoverage(std::sqrt(double(dx * dx + dy * dy)) - radius);
          // Adding radius converts source coordinates to the enlarged mask, which also keeps the
          // index from going negative at the borders.
          float& o = out.coverage[static_cast<std::size_t>(y + dy + radius) * out.width + (x + dx + radius)];
          o = std::max(o, c * w);
        }
      }
    }
  }
  return out;
}

namespace {

// One box pass along rows (horizontal) or columns, growing the mask by r.
Mask boxPass(const Mask& in, int r, bool horizontal) {
  // The copy carries over the size and origin of the axis that does not grow; its coverage is
  // replaced below.
  Mask out = in;
  if (horizontal) {
    out.width += 2 * r;
    out.originX -= r;
  } else {
    out.height += 2 * r;
    out.originY -= r;
  }
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
  const float scale = 1.0f / float(2 * r + 1);
  auto at = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= in.width || y >= in.height) return 0.0f;
    return in.coverage[static_cast<std::size_t>(y) * in.width + x];
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      float sum = 0.0f;
      for (int k = -r; k <= r; ++k) {
        // Output column 0 lies r columns left of the input. With r = 2 its window spans input
        // columns -4 to 0, so only column 0 can contribute and the edge fades out.
        sum += horizontal ? at(x - r + k, y) : at(x, y - r + k);
      }
      out.coverage[static_cast<std::size_t>(y) * out.width + x] = sum * scale;
    }
  }
  return out;
}

}  // namespace

// Three box blurs in each direction come close to a Gaussian. Each pass widens the mask, so radius
// 4 adds 12 pixels per side.
Mask blur(const Mask& mask, int radius) {
  Mask m = mask;
  for (int pass = 0; pass < 3; ++pass) {
    m = boxPass(m, radius, true);
    m = boxPass(m, radius, false);
  }
  return m;
}

// Distances are negative inside the shape; the outline itself gets 0.5. softness is the ramp's
// full width and must not be zero: distance 0.5 with softness 2 gives 0.25.
float edgeCoverage(double signedDistance, double softness) {
  const double c = 0.5 - signedDistance / softness;
  return static_cast<float>(std::clamp(c, 0.0, 1.0));
}

// The edges must differ, or this divides by zero; edge0 above edge1 gives a falling curve. From 0
// to 4, x = 1 gives t = 0.25 and a result of 0.15625.
float smoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// t is not clamped, so values outside 0 to 1 extrapolate beyond a or b.
Rgb mix(Rgb a, Rgb b, float t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, float k) { return Rgb{c.r * k, c.g * k, c.b * k}; }

std::vector<std::uint8_t> toBytes(const Canvas& canvas) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(canvas.pixels.size() * 3);
  // Clamping comes before the cast because painted channels may leave 0 to 1; 0.5 becomes 128.
  auto q = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (const Rgb& p : canvas.pixels) {
    bytes.push_back(q(p.r));
    bytes.push_back(q(p.g));
    bytes.push_back(q(p.b));
  }
  return bytes;
}

}  // namespace assetgen
