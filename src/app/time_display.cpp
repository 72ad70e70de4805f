#include "app/time_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/clamp.h"
#include "gfx/draw.h"

namespace app {

namespace {

// A 5 x 7 pixel font for what the display writes: each row five bits, the
// leftmost the highest.
struct Glyph {
  char c;
  unsigned char rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},
};
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kAdvance = 6;  // font pixels

const Glyph* glyphOf(char c) {
  for (const Glyph& glyph : kGlyphs)
    if (glyph.c == c) return &glyph;
  return nullptr;  // a space
}

// An axis-aligned rectangle in pixels of the viewport, y up.
void fillRect(float x, float y, float w, float h) {
  gfx::begin(gfx::Primitive::Quads);
  gfx::vertex(x, y);
  gfx::vertex(x + w, y);
  gfx::vertex(x + w, y + h);
  gfx::vertex(x, y + h);
  gfx::end();
}

// `text` with its lower left corner at (x, y), `pixel` viewport pixels a font pixel.
void drawText(const char* text, float x, float y, float pixel) {
  for (const char* c = text; *c; ++c, x += kAdvance * pixel) {
    const Glyph* glyph = glyphOf(*c);
    if (!glyph) continue;
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int column = 0; column < kGlyphWidth; ++column)
        if (glyph->rows[row] & (0x10 >> column))
          fillRect(x + column * pixel, y + (kGlyphHeight - 1 - row) * pixel, pixel, pixel);
  }
}

// Pixels of the viewport to clip space: x and y from 0 .. size to -1 .. 1.
void loadPixelProjection(int width, int height) {
  const float m[16] = {2.0f / static_cast<float>(width), 0, 0, 0, 0, 2.0f / static_cast<float>(height), 0, 0,
                       0, 0, 1, 0, -1, -1, 0, 1};
  gfx::matrixMode(gfx::MatrixStack::Projection);
  gfx::pushMatrix();
  gfx::loadMatrix(m);
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  gfx::pushMatrix();
  gfx::loadIdentity();
}

}  // namespace

void showTimeDisplay(TimeDisplay& display, double now) { display.shownAt = now; }

double timeDisplayOpacity(const TimeDisplay& display, double now) {
  if (display.pinned) return 1.0;
  const double since = now - display.shownAt;
  if (since < 0.0) return 0.0;
  return clamp01(1.0 - (since - kTimeDisplaySeconds) / kTimeDisplayFadeSeconds);
}

void drawTimeDisplay(double demoTime, double showLength, double opacity, int width, int height) {
  if (opacity <= 0.0 || width <= 0 || height <= 0) return;
  // One font pixel is two screen pixels at 800 x 600, more on larger pictures.
  const float pixel = static_cast<float>(std::max(1, static_cast<int>(std::lround(height / 300.0))));
  const float margin = 8.0f * pixel, barHeight = 2.0f * pixel;
  char text[40];
  std::snprintf(text, sizeof text, "%.1f / %.0f s", std::max(0.0, demoTime), showLength);
  const float textWidth = static_cast<float>(std::strlen(text) * kAdvance - 1) * pixel;
  const auto alpha = static_cast<float>(opacity);
  const float barWidth = static_cast<float>(width) - 2.0f * margin;
  const auto done = static_cast<float>(clamp01(showLength > 0.0 ? demoTime / showLength : 0.0));

  gfx::pushState();
  loadPixelProjection(width, height);
  gfx::disable(gfx::Capability::DepthTest);
  gfx::disable(gfx::Capability::Texture2D);
  gfx::disable(gfx::Capability::Lighting);
  gfx::enable(gfx::Capability::Blend);
  gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
  // A dark backing under the text and the bar, so both read on any picture.
  gfx::colour(0.0f, 0.0f, 0.0f, 0.55f * alpha);
  fillRect(margin - 2 * pixel, margin - 2 * pixel, std::max(textWidth, barWidth) + 4 * pixel,
           barHeight + 4 * pixel + (kGlyphHeight + 3) * pixel);
  gfx::colour(1.0f, 1.0f, 1.0f, 0.3f * alpha);
  fillRect(margin, margin, barWidth, barHeight);
  gfx::colour(1.0f, 1.0f, 1.0f, 0.9f * alpha);
  fillRect(margin, margin, barWidth * done, barHeight);
  drawText(text, margin, margin + barHeight + 3 * pixel, pixel);
  gfx::matrixMode(gfx::MatrixStack::Projection);
  gfx::popMatrix();
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  gfx::popMatrix();
  gfx::popState();
}

}  // namespace app
