#include "assetgen/textures.h"

#include <algorithm>
#include <cmath>

#include "geometry/pi.h"

namespace assetgen {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{1, 1, 1};

Rgb grey(float v) { return Rgb{v, v, v}; }

// Distance from x to the nearest multiple of `period` (patterns that tile).
double wrappedOffset(double x, double period) {
  double m = std::fmod(x, period);
  if (m < 0) m += period;
  return m;
}

// Signed distance to a rounded rectangle (negative inside).
double roundedRectDistance(double x, double y, double left, double top, double right, double bottom,
                           double radius) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// A horizontal line across the whole width, `halfThickness` either side of
// row `centre` (pixel units).
void paintRail(Canvas& canvas, double centre, double halfThickness, Rgb colour) {
  paintField(canvas, colour, [&](double, double y) { return edgeCoverage(std::abs(y - centre) - halfThickness); });
}

// The ribbon band's translucent base: brighter along the middle so the band
// reads as a rounded strip, fading out just inside its two edges.
void paintBandBase(Canvas& canvas, Rgb centre, Rgb edge) {
  const double mid = (kRibbonBandTop + kRibbonBandBottom) / 2.0;
  const double half = (kRibbonBandBottom - kRibbonBandTop) / 2.0;
  paintShaded(canvas, [&](double, double y) {
    const double t = std::abs(y - mid) / half;
    return Paint{mix(centre, edge, static_cast<float>(t * t)), edgeCoverage((t - 0.97) * half)};
  });
}

// Paints text with its ink centred horizontally on `centreX` and its
// baseline on `baseline`, optionally with a soft grey halo behind it.
TextBox paintTextCentred(Canvas& canvas, const Font& font, const std::string& text, const TextStyle& style,
                         double centreX, int baseline, Rgb colour, float haloGrey = 0.0f, bool wrapX = false) {
  const Mask mask = renderText(font, text, style);
  const TextBox ink = inkBox(mask);
  const int x = static_cast<int>(std::lround(centreX - (ink.left + ink.right) / 2.0));
  if (haloGrey > 0.0f) {
    const int grow = std::max(2, static_cast<int>(style.pixelSize / 40));
    paintMask(canvas, blur(dilate(mask, grow), grow), x, baseline, grey(haloGrey), 0.85f, wrapX);
  }
  paintMask(canvas, mask, x, baseline, colour, 1.0f, wrapX);
  return TextBox{ink.left + x, ink.top + baseline, ink.right + x, ink.bottom + baseline};
}

// A diamond (rhombus) centred at (cx, cy) with half-diagonals hx, hy.
void paintDiamond(Canvas& canvas, double cx, double cy, double hx, double hy, Rgb colour, bool wrapX) {
  const double period = canvas.width;
  paintField(canvas, colour, [&](double x, double y) {
    double dx = std::abs(x - cx);
    if (wrapX) dx = std::min(dx, period - dx);
    const double d = (dx / hx + std::abs(y - cy) / hy - 1.0) * std::min(hx, hy);
    return edgeCoverage(d, 1.2);
  });
}

// One petal pointing at `angle` (radians, 0 = up, clockwise), from `inner`
// to `length` pixels out from the centre, at most `width` wide; shaded from
// `base` at the centre to `tip` at the end and darker towards its rims. A
// dark outline separates overlapping petals.
struct Petal {
  double angle, inner, length, width;
  Rgb base, tip;
};

void paintPetal(Canvas& canvas, double cx, double cy, const Petal& petal) {
  const double sa = std::sin(petal.angle), ca = std::cos(petal.angle);
  auto local = [&](double x, double y, double& along, double& across, double& halfWidth, double& t) {
    const double dx = x - cx, dy = y - cy;
    along = dx * sa - dy * ca;  // along the petal, outward
    across = dx * ca + dy * sa;
    t = (along - petal.inner) / (petal.length - petal.inner);
    const double tc = std::clamp(t, 0.0, 1.0);
    halfWidth = petal.width / 2 * std::pow(std::sin(kPi * tc), 0.55) * (0.55 + 0.45 * tc);
  };
  // Dark rim first, then the petal body inside it.
  paintField(canvas, grey(0.32f), [&](double x, double y) {
    double along, across, halfWidth, t;
    local(x, y, along, across, halfWidth, t);
    if (t < 0.0 || t > 1.0) return 0.0f;
    return edgeCoverage(std::abs(across) - halfWidth - 1.5, 2.0);
  });
  paintShaded(canvas, [&](double x, double y) {
    double along, across, halfWidth, t;
    local(x, y, along, across, halfWidth, t);
    if (t < -0.05 || t > 1.05 || halfWidth <= 0.5) return Paint{};
    const float tc = static_cast<float>(std::clamp(t, 0.0, 1.0));
    const float side = static_cast<float>(std::min(1.0, std::abs(across) / halfWidth));
    Rgb colour = tc < 0.5f ? mix(petal.base, kWhite, tc * 2) : mix(kWhite, petal.tip, (tc - 0.5f) * 2);
    colour = scaled(colour, 1.0f - 0.22f * side * side);
    // The midrib: a faint groove along the petal's middle.
    const float rib = edgeCoverage(std::abs(across) - 1.2, 1.5) * smoothStep(0.05f, 0.2f, tc) *
                      (1.0f - smoothStep(0.55f, 0.8f, tc));
    colour = scaled(colour, 1.0f - 0.2f * rib);
    return Paint{colour, edgeCoverage(std::abs(across) - halfWidth + 1.0, 2.0)};
  });
}

// An eight-petalled flower of radius ≈ 240 × scale around (cx, cy).
void paintFlowerAt(Canvas& canvas, double cx, double cy, double scale) {
  const Rgb pink{1.0f, 0.62f, 0.80f};
  const Rgb cream{1.0f, 1.0f, 0.72f};
  const Rgb blush{1.0f, 0.82f, 0.90f};
  for (int k = 0; k < 8; ++k) {
    paintPetal(canvas, cx, cy,
               Petal{(k + 0.5) * kPi / 4, 14 * scale, 236 * scale, 92 * scale, Rgb{1.0f, 0.85f, 0.9f}, pink});
  }
  for (int k = 0; k < 8; ++k) {
    paintPetal(canvas, cx, cy, Petal{k * kPi / 4, 10 * scale, 206 * scale, 100 * scale, cream, blush});
  }
  // Heart: an orange disc with a darker middle and a ring of stamens.
  paintShaded(canvas, [&](double x, double y) {
    const double r = std::hypot(x - cx, y - cy) / scale;
    const Rgb colour = mix(Rgb{0.85f, 0.5f, 0.05f}, Rgb{1.0f, 0.78f, 0.15f}, smoothStep(18, 44, float(r)));
    return Paint{colour, edgeCoverage((r - 52) * scale, 1.5)};
  });
  for (int k = 0; k < 14; ++k) {
    const double a = k * 2 * kPi / 14;
    const double sx = cx + 38 * scale * std::sin(a), sy = cy - 38 * scale * std::cos(a);
    paintField(canvas, Rgb{1.0f, 0.97f, 0.6f},
               [&](double x, double y) { return edgeCoverage(std::hypot(x - sx, y - sy) - 6.5 * scale, 1.5); });
  }
}

}  // namespace

Canvas paintTitleRibbon(const Font& font) {
  Canvas canvas = makeCanvas(kRibbonSize, kRibbonSize, kBlack);
  paintBandBase(canvas, grey(0.30f), grey(0.12f));
  paintRail(canvas, 141, 6, kWhite);
  paintRail(canvas, 371, 6, kWhite);
  paintRail(canvas, 157, 2.5, grey(0.6f));
  paintRail(canvas, 355, 2.5, grey(0.6f));
  // The title once per repeat, squeezed: the band stretches it along its
  // length several times more than across.
  const TextStyle style = fitText(font, "ZENTROVA", 150, kRibbonSize - 64, 1.0, 6);
  paintTextCentred(canvas, font, "ZENTROVA", style, kRibbonSize / 2.0, 256 + 75, kWhite, 0.55f, true);
  // A diamond marks the seam between two repeats.
  paintDiamond(canvas, 0, 256, 13, 46, Rgb{1.0f, 1.0f, 0.6f}, true);
  return canvas;
}

Canvas paintChevronRibbon() {
  Canvas canvas = makeCanvas(kRibbonSize, kRibbonSize, kBlack);
  paintBandBase(canvas, Rgb{0.06f, 0.22f, 0.45f}, Rgb{0.02f, 0.08f, 0.2f});
  // Arrows pointing the way the picture scrolls along the ribbon (towards
  // smaller u): eight per repeat, the apex on the band's middle.
  const double period = 64, slope = 0.42, halfStroke = 9;
  paintShaded(canvas, [&](double x, double y) {
    const double across = std::abs(y - 256);
    if (across > 116) return Paint{};
    const double shifted = x - slope * across;
    const double d = std::abs(wrappedOffset(shifted, period) - period / 2) - halfStroke;
    const int index = static_cast<int>(std::floor(shifted / period));
    const float t = static_cast<float>(across / 116);
    Rgb colour = mix(kWhite, Rgb{0.3f, 1.0f, 1.0f}, t);
    if (index % 2 != 0) colour = scaled(colour, 0.72f);
    // The stroke is measured along x; scale to a true distance.
    const double trueDistance = d / std::sqrt(1 + slope * slope);
    return Paint{colour, edgeCoverage(trueDistance, 1.2) * edgeCoverage(across - 114, 2.0)};
  });
  paintRail(canvas, 137, 3.5, Rgb{0.6f, 1.0f, 1.0f});
  paintRail(canvas, 375, 3.5, Rgb{0.6f, 1.0f, 1.0f});
  return canvas;
}

Canvas paintWaveRibbon() {
  Canvas canvas = makeCanvas(kRibbonSize, kRibbonSize, kBlack);
  paintBandBase(canvas, grey(0.16f), grey(0.06f));
  struct Wave {
    int cycles;
    double amplitude, phase, halfThickness;
    Rgb colour;
  };
  // Whole numbers of cycles per repeat, so the pattern tiles.
  const Wave waves[] = {{2, 92, 0.0, 13, Rgb{0.55f, 1.0f, 0.75f}},
                        {3, 62, 1.9, 10, Rgb{1.0f, 1.0f, 0.35f}},
                        {1, 40, 4.0, 15, kWhite}};
  for (const Wave& w : waves) {
    const double k = 2 * kPi * w.cycles / kRibbonSize;
    auto distance = [&](double x, double y) {
      const double centre = 256 + w.amplitude * std::sin(k * x + w.phase);
      const double slope = w.amplitude * k * std::cos(k * x + w.phase);
      return std::abs(y - centre) / std::sqrt(1 + slope * slope);
    };
    // A soft glow first, then the crisp line.
    paintField(canvas, scaled(w.colour, 0.6f), [&](double x, double y) {
      const double d = distance(x, y) - w.halfThickness;
      return d < 0 ? 0.0f : static_cast<float>(0.45 * std::exp(-d * d / 200.0));
    });
    paintField(canvas, w.colour, [&](double x, double y) { return edgeCoverage(distance(x, y) - w.halfThickness); });
  }
  // Beads riding on the white wave.
  for (int i = 0; i < 4; ++i) {
    const double bx = 64 + 128 * i;
    const double by = 256 + 40 * std::sin(2 * kPi * bx / kRibbonSize + 4.0);
    paintField(canvas, kWhite, [&](double x, double y) { return edgeCoverage(std::hypot(x - bx, (y - by) / 1.6) - 20); });
  }
  return canvas;
}

Canvas paintFilmRibbon(const Font& font) {
  Canvas canvas = makeCanvas(kRibbonSize, kRibbonSize, kBlack);
  paintShaded(canvas, [&](double, double y) {
    const double t = std::abs(y - 256) / 120;
    return Paint{grey(static_cast<float>(0.46 - 0.14 * t * t)), edgeCoverage((t - 1) * 120, 1.5)};
  });
  // Sprocket holes along both edges, 16 per repeat.
  for (double row : {157.0, 355.0}) {
    paintField(canvas, kBlack, [&](double x, double y) {
      const double cx = wrappedOffset(x, 32);
      return edgeCoverage(roundedRectDistance(cx, y, 7, row - 9, 25, row + 9, 5));
    });
  }
  paintRail(canvas, 179, 2.5, kWhite);
  paintRail(canvas, 333, 2.5, kWhite);
  // The title in lower case, twice per repeat, spaced so the line wraps
  // exactly onto itself.
  const std::string unit = "zentrova \xE2\x80\xA2 ";  // U+2022 bullet
  const double natural = textAdvance(font, unit, 100.0) / 100.0;  // per pixel of em size
  TextStyle style;
  style.pixelSize = 118;
  style.xScale = (kRibbonSize / 2.0) / (natural * style.pixelSize);
  const Mask line = renderText(font, unit + unit, style);
  paintMask(canvas, line, 18, 256 + 32, kWhite, 1.0f, true);
  return canvas;
}

Canvas paintDiamondRibbon(const Font& font) {
  Canvas canvas = makeCanvas(kRibbonSize, kRibbonSize, kBlack);
  paintBandBase(canvas, grey(0.2f), grey(0.1f));
  // Argyle: diamonds touching tip to tip, alternately gold and grey, with a
  // thin lattice of diagonals over them.
  const double cell = 128, halfHeight = 118;
  paintShaded(canvas, [&](double x, double y) {
    const double u = (wrappedOffset(x, cell) - cell / 2) / (cell / 2);
    const double v = (y - 256) / halfHeight;
    const int index = static_cast<int>(std::floor(x / cell));
    const double d = (std::abs(u) + std::abs(v) - 1) * std::min(cell / 2, halfHeight) * 0.5;
    const Rgb colour = index % 2 == 0 ? Rgb{1.0f, 0.95f, 0.45f} : grey(0.5f);
    return Paint{colour, edgeCoverage(d + 1, 1.2)};
  });
  const double lean = (cell / 2) / halfHeight;
  paintField(canvas, kWhite, [&](double x, double y) {
    if (std::abs(y - 256) > halfHeight) return 0.0f;
    const double a = std::abs(wrappedOffset(x + (y - 256) * lean, cell) - cell / 2);
    const double b = std::abs(wrappedOffset(x - (y - 256) * lean, cell) - cell / 2);
    const double scale = 1 / std::sqrt(1 + lean * lean);
    return std::max(edgeCoverage(a * scale - 2.5), edgeCoverage(b * scale - 2.5));
  });
  // The year cut out of each gold diamond (black is transparent).
  const TextStyle style = fitText(font, "2006", 46, 70, 0.8, 1);
  for (int i = 0; i < kRibbonSize / static_cast<int>(cell); i += 2) {
    paintTextCentred(canvas, font, "2006", style, cell * i + cell / 2, 256 + 23, kBlack);
  }
  return canvas;
}

Canvas paintFlower() {
  Canvas canvas = makeCanvas(512, 512, kBlack);
  paintFlowerAt(canvas, 256, 256, 1.0);
  return canvas;
}

Canvas paintBubble() {
  const int size = 128;
  const double c = size / 2.0, radius = 58;
  Canvas canvas = makeCanvas(size, size, kBlack);
  // A thin bright skin, nearly clear inside, with a soft highlight.
  paintShaded(canvas, [&](double x, double y) {
    const double r = std::hypot(x - c, y - c) / radius;
    const float skin = 0.16f + 0.84f * smoothStep(0.55f, 0.93f, float(r));
    const float edge = 1.0f - smoothStep(0.93f, 1.0f, float(r));
    return Paint{grey(skin * edge), r < 1.0 ? 1.0f : 0.0f};
  });
  paintField(canvas, kWhite, [&](double x, double y) {
    const double d = std::hypot(x - (c - 0.36 * radius), (y - (c - 0.38 * radius)) * 1.3) / (0.2 * radius);
    return static_cast<float>(std::exp(-d * d * 1.6));
  });
  return canvas;
}

Canvas paintTitleCard(const Font& font) {
  Canvas canvas = makeCanvas(512, 512, kBlack);
  const double left = 36, top = 118, right = 476, bottom = 394;
  paintShaded(canvas, [&](double x, double y) {
    const double d = roundedRectDistance(x, y, left, top, right, bottom, 44);
    const float shade = static_cast<float>(0.3 - 0.1 * (y - top) / (bottom - top));
    return Paint{grey(shade), edgeCoverage(d)};
  });
  paintField(canvas, kWhite, [&](double x, double y) {
    const double d = roundedRectDistance(x, y, left, top, right, bottom, 44);
    return edgeCoverage(std::abs(d + 7) - 4);
  });
  const TextStyle title = fitText(font, "Zentrova", 92, 372);
  paintTextCentred(canvas, font, "Zentrova", title, 256, 262, kWhite, 0.5f);
  // A rule tapering at both ends, then the year between two diamonds.
  paintField(canvas, kWhite, [&](double x, double y) {
    const float taper = smoothStep(110, 200, float(x)) * (1.0f - smoothStep(312, 402, float(x)));
    return edgeCoverage(std::abs(y - 294) - 2.5 * taper) * taper;
  });
  const TextStyle year = fitText(font, "2006", 44, 300, 1.0, 12);
  const TextBox box = paintTextCentred(canvas, font, "2006", year, 256, 360, kWhite, 0.45f);
  paintDiamond(canvas, box.left - 30, 338, 9, 14, Rgb{1.0f, 0.95f, 0.5f}, false);
  paintDiamond(canvas, box.right + 30, 338, 9, 14, Rgb{1.0f, 0.95f, 0.5f}, false);
  return canvas;
}

Canvas paintCreditsCard(const Font& font) {
  Canvas canvas = makeCanvas(512, 512, kBlack);
  const double left = 52, top = 150, right = 460, bottom = 362, radius = 106;
  paintShaded(canvas, [&](double x, double y) {
    const double d = roundedRectDistance(x, y, left, top, right, bottom, radius);
    const float shade = static_cast<float>(0.28 - 0.08 * (y - top) / (bottom - top));
    return Paint{grey(shade), edgeCoverage(d)};
  });
  paintField(canvas, kWhite, [&](double x, double y) {
    return edgeCoverage(std::abs(roundedRectDistance(x, y, left, top, right, bottom, radius) + 6) - 3.5);
  });
  paintField(canvas, grey(0.75f), [&](double x, double y) {
    return edgeCoverage(std::abs(roundedRectDistance(x, y, left, top, right, bottom, radius) + 20) - 1.5);
  });
  const TextStyle names = fitText(font, "Vyq / Halvo", 64, 320);
  paintTextCentred(canvas, font, "Vyq / Halvo", names, 256, 268, kWhite, 0.5f);
  const TextStyle year = fitText(font, "2006", 38, 300, 1.0, 10);
  paintTextCentred(canvas, font, "2006", year, 256, 326, Rgb{1.0f, 1.0f, 0.75f}, 0.4f);
  return canvas;
}

Canvas paintEmblem(const Font& font) {
  Canvas canvas = makeCanvas(512, 512, kBlack);
  const double c = 256;
  paintShaded(canvas, [&](double x, double y) {
    const double r = std::hypot(x - c, y - c);
    return Paint{grey(static_cast<float>(0.14 + 0.1 * r / 246)), edgeCoverage(r - 246)};
  });
  paintField(canvas, kWhite, [&](double x, double y) { return edgeCoverage(std::abs(std::hypot(x - c, y - c) - 237) - 5); });
  paintField(canvas, grey(0.75f), [&](double x, double y) { return edgeCoverage(std::abs(std::hypot(x - c, y - c) - 178) - 2); });
  // The caption around the ring, sized to close the circle exactly.
  const std::string caption = "ZENTROVA 2006 \xE2\x80\xA2 VYQ / HALVO 2006 \xE2\x80\xA2 ";
  const double baseline = 190;
  const double pixelSize = 2 * kPi * baseline / (textAdvance(font, caption, 100.0) / 100.0);
  // "ZENTROVA 2006" centred on the top.
  const double titleArc = textAdvance(font, "ZENTROVA 2006", pixelSize) / baseline;
  const Mask ring = renderTextOnCircle(font, caption, pixelSize, baseline, -titleArc / 2);
  paintMask(canvas, ring, static_cast<int>(c), static_cast<int>(c), kWhite);
  paintFlowerAt(canvas, c, c, 0.68);
  return canvas;
}

}  // namespace assetgen
