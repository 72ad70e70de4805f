#pragma once
// A small floating-point RGB canvas and the painting operations the texture
// designs need. Pixels are linear-ish display values in 0 … 1, rows top first,
// the way they are written to the JPEG files.
//
// The show's loader makes every texel's alpha its own green sample, so a
// colour's green decides how opaque it is: white is opaque, black, pure red
// and pure blue are transparent.
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // width × height, top row first
};

// A coverage map in 0 … 1, e.g. rendered text; `originX/originY` place its
// pixel (0, 0) relative to the point the caller draws it at.
struct Mask {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  std::vector<float> coverage;  // width × height, top row first
};

Canvas makeCanvas(int width, int height, Rgb fill);

// Mixes `colour` into pixel (x, y) by `coverage` (0 keeps the pixel, 1
// replaces it). Out-of-range y is ignored; x wraps around when `wrapX` is set
// (patterns that tile horizontally), else it is ignored too.
void blendPixel(Canvas& canvas, int x, int y, Rgb colour, float coverage, bool wrapX = false);

// Paints `colour` wherever `coverageAt(x + 0.5, y + 0.5)` is positive, for
// every pixel of the canvas (pixel centres in canvas pixel units).
void paintField(Canvas& canvas, Rgb colour, const std::function<float(double, double)>& coverageAt);

// A colour and how much of it covers a pixel, for shaded fields.
struct Paint {
  Rgb colour;
  float coverage = 0;
};

// Like paintField, with a colour that varies from pixel to pixel.
void paintShaded(Canvas& canvas, const std::function<Paint(double, double)>& paintAt);

// Paints a mask with its origin at (x, y), scaled by `opacity`.
void paintMask(Canvas& canvas, const Mask& mask, int x, int y, Rgb colour, float opacity = 1.0f,
               bool wrapX = false);

// Grows a mask by `radius` pixels (a soft dilation used for outlines and glows).
Mask dilate(const Mask& mask, int radius);

// Blurs a mask with a box filter run three times (close to a Gaussian of
// standard deviation ≈ radius); the mask grows by 3 × radius on each side.
Mask blur(const Mask& mask, int radius);

// Anti-aliased coverage of a signed distance (negative inside), with an edge
// `softness` pixels wide.
float edgeCoverage(double signedDistance, double softness = 1.0);

float smoothStep(float edge0, float edge1, float x);

// Linear mix of two colours, t in 0 … 1.
Rgb mix(Rgb a, Rgb b, float t);

// A colour with each channel scaled.
Rgb scaled(Rgb c, float k);

// Quantises to 8-bit R, G, B, rows top first.
std::vector<std::uint8_t> toBytes(const Canvas& canvas);

}  // namespace assetgen
