// The choreography's layers, read back through GL feedback mode on a real
// Mesa context. Each layer is drawn on its own under a flat orthographic
// view (see gl_feedback.h), so nothing is clipped and positions map back to
// the layer's eye coordinates.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "gl_feedback.h"
#include "random_model.h"
#include "scene/engine.h"
#include "scene/layers.h"
#include "scene/random_source.h"
#include "scene/scene.h"
#include "scene/texture_ids.h"
#include "support/gl_fixture.h"

namespace {

using feedback::Polygon;

double clampUnit(double x) { return x < 0 ? 0.0 : (x > 1 ? 1.0 : x); }

bool sameColour(const feedback::Vertex& v, float r, float g, float b) {
  return std::fabs(v.r - r) < 1e-6f && std::fabs(v.g - g) < 1e-6f && std::fabs(v.b - b) < 1e-6f;
}

class Layers : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    engine_ = std::make_unique<Engine>();
    feedback::useFlatView(kHalf);
  }
  static constexpr double kHalf = 40.0;
  std::unique_ptr<Engine> engine_;
};

// ---------------------------------------------------------------- background

TEST_F(Layers, BackgroundColourAtItsTurningPoints) {
  auto base = [](double t, double a) {
    return std::array<double, 3>{(a + std::sin(0.3 * t)) * 0.2, (std::sin(0.44 * t) + 1) * 0.2, 0.1};
  };
  struct Case {
    double time;
    std::array<double, 3> colour;
  };
  const double flashA = 5.0 - (1.0 - 0.996 * 0.996) * 4.0;  // just under 5
  const auto at3991 = base(39.91, flashA);
  const Case cases[] = {
      {20.0, base(20.0, 1.0)},
      {39.9, base(39.9, 1.0)},  // A = 1 up to and including 39.9
      {39.91, at3991},          // the red flash
      {42.4, base(42.4, 1.0)},  // eased back, 12 % towards black
  };
  for (const auto& c : cases) {
    const Vector o = backgroundColour(c.time);
    const double toBlack = clampUnit((c.time - 42) * 0.3);
    for (int k = 0; k < 3; ++k) {
      const double expected = c.colour[k] * (1 - toBlack);
      EXPECT_NEAR((&o.x)[k], expected, 1e-12) << "time " << c.time << " channel " << k;
    }
  }
  EXPECT_GT(backgroundColour(39.91).x, 0.85);
  EXPECT_LT(backgroundColour(39.9).x, 0.2);

  // Black from 45.33 to 52, white from 55.33 (within a thousandth, so the
  // 8-bit pixel is 0 or 255).
  for (double t : {45.33, 48.0, 52.0}) {
    const Vector o = backgroundColour(t);
    EXPECT_LT(std::max({o.x, o.y, o.z}), 1.0 / 512) << t;
  }
  for (double t : {55.33, 60.0, 69.3}) {
    const Vector o = backgroundColour(t);
    EXPECT_GT(std::min({o.x, o.y, o.z}), 1.0 - 1.0 / 512) << t;
  }

  // clearBackground clears with it (alpha 0) and leaves an identity model-view.
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(1, 2, 3);
  clearBackground(39.91);
  GLfloat clear[4], matrix[16];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  EXPECT_FLOAT_EQ(clear[0], static_cast<float>(at3991[0]));
  EXPECT_FLOAT_EQ(clear[3], 0.0f);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], (i % 5 == 0) ? 1.0f : 0.0f);
  GLubyte pixel[4];
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_NEAR(pixel[0], at3991[0] * 255, 1.0);
}

// ------------------------------------------------------------------- flowers

struct FlowerModel {
  double x, y, size, b;
};

FlowerModel flowerAt(RandomModel& model, int r, double t) {
  FlowerModel f;
  const double d1 = model.unit(), d2 = model.unit(), d3 = model.unit(), d4 = model.unit();
  model.skip(5);  // d5 .. d9
  f.x = 12 * d1 - 6;
  const double rise = 10 * d3 + (d2 + 1) * t * 0.03;
  f.y = (rise - std::trunc(rise)) * 20 - 10;
  f.size = 3 * d4 + 1;
  f.b = clampUnit((t - 3 - r) * 0.1) - clampUnit((t - 42) * 0.4);
  return f;
}

// Every flower is four quads (shadow, flower, red glow, gold glow), eight
// triangles in feedback, whether visible or not.
TEST_F(Layers, FlowersFadeInOneByOneAndOutTogetherAlwaysDrawingNineValues) {
  for (double t : {2.99, 3.01, 7.5, 12.99, 20.0, 43.0, 44.5, 50.0}) {
    SCOPED_TRACE(t);
    const auto polygons = feedback::capture([&] { drawFlowers(t, *engine_); });
    ASSERT_EQ(polygons.size(), 10u * 8u);
    RandomModel model{1000};
    for (int r = 0; r < 10; ++r) {
      const FlowerModel f = flowerAt(model, r, t);
      const bool visible = t > 3 + r && t < 44.5;
      // The flower quad: its alpha is 0.2 b, and it sits at (x, y) with half size D.
      const Polygon& first = polygons[r * 8 + 2];
      const Polygon& second = polygons[r * 8 + 3];
      EXPECT_NEAR(first[0].a, visible ? 0.2 * f.b : 0.0, 1e-6) << "flower " << r;
      for (int q = 0; q < 8; ++q) {
        for (const auto& v : polygons[r * 8 + q]) {
          if (!visible) {
            ASSERT_EQ(v.a, 0.0f) << "flower " << r << " quad " << q / 2;
          }
        }
      }
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (const Polygon* p : {&first, &second}) {
        for (const auto& v : *p) {
          minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
          minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
      }
      EXPECT_NEAR(feedback::eyeX((minX + maxX) / 2, kHalf), f.x, 1e-3) << "flower " << r;
      EXPECT_NEAR(feedback::eyeY((minY + maxY) / 2, kHalf), f.y, 1e-3) << "flower " << r;
    }
  }
}

// -------------------------------------------------------------- ribbon trails

// The colour of ribbon j in pass H: draws 10 j + 5 .. 10 j + 7 after seeding 10000 + H.
std::array<float, 3> trailColour(int pass, int j) {
  RandomModel model{static_cast<uint32_t>(10000 + pass)};
  model.skip(10 * j + 4);
  const double r1 = model.unit(), r2 = model.unit(), r3 = model.unit();
  return {static_cast<float>(0.4 * r3), static_cast<float>(0.4 * r2), static_cast<float>(0.4 * r1)};
}

TEST_F(Layers, TrailsGrowOneRibbonAfterAnotherAndShrinkAwayTogether) {
  Scene scene;
  scene.buildRibbons(10, 0.0, 0.0);
  // Vertex pairs per ribbon: k = 0, 1, ... while k < 300 a. Where 300 a is
  // not a whole number in exact arithmetic the count may be one more.
  struct Case {
    double time;
    int pass;
    double segments[8];  // 300 a for ribbons 0 .. 7 of that pass
  };
  const Case cases[] = {
      {6.0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},  // ribbon 0 of pass 0 starts: nothing yet
      {16.5, 0, {300, 285, 255, 225, 195, 165, 135, 105}},
      {16.5, 1, {195, 165, 135, 105, 75, 45, 15, 0}},
      {30.0, 3, {300, 300, 300, 270, 240, 210, 180, 150}},
      {52.5, 2, {150, 150, 150, 150, 150, 150, 150, 150}},  // half-way through shrinking
      {55.0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {55.0, 3, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << " pass " << c.pass);
    scene.time = c.time;
    const auto polygons = feedback::capture([&] { drawRibbonTrails(scene); });
    for (int j = 0; j < 8; ++j) {
      const auto colour = trailColour(c.pass, j);
      const auto triangles = std::count_if(polygons.begin(), polygons.end(), [&](const Polygon& p) {
        return sameColour(p[0], colour[0], colour[1], colour[2]);
      });
      const double n = c.segments[j];
      const long lowest = n > 1 ? 2 * (static_cast<long>(std::ceil(n)) - 1) : 0;
      const long highest = n > 0 ? 2 * static_cast<long>(std::floor(n)) : 0;
      EXPECT_GE(triangles, lowest) << "ribbon " << j;
      EXPECT_LE(triangles, highest) << "ribbon " << j;
    }
    if (c.time == 6.0 || c.time == 55.0) {
      EXPECT_TRUE(polygons.empty());
    }
  }
  // The full length is exactly k = 0 .. 299.
  scene.time = 16.5;
  const auto full = feedback::capture([&] { drawRibbonTrails(scene); });
  const auto colour = trailColour(0, 0);
  EXPECT_EQ(std::count_if(full.begin(), full.end(),
                          [&](const Polygon& p) { return sameColour(p[0], colour[0], colour[1], colour[2]); }),
            2 * 299);
}

// ----------------------------------------------------------- textured ribbons

// Counts of triangles per strip of one textured ribbon, and the ribbon
// strip's vertices in the order sent.
struct TexturedRibbon {
  long edge = 0, shadow = 0, ribbon = 0;
  std::vector<feedback::Vertex> vertices;
};

// With randomPoints[i] = (0.004 i, 0.3, 0.2) the ribbon strips are coloured
// (about 0.0064 v, 0.48, 0.32) for v = r + (0.3 t + 0.1 r) / pi, the edge strips
// (0.0032 i1, 0.24, 0.16) and the shadows black. A shadow belongs to the
// coloured strip that follows it.
std::array<TexturedRibbon, 8> splitTexturedRibbons(const std::vector<Polygon>& polygons, double t) {
  std::array<TexturedRibbon, 8> ribbons;
  auto ribbonOfRed = [t](float red, double perUnit, bool edge) {
    for (int r = 0; r < 8; ++r) {
      const double v = r + (0.3 * t + 0.1 * r) / M_PI;
      const double expected = edge ? perUnit * (static_cast<int>(v) + 1) : perUnit * v;
      if (std::fabs(red - expected) < 0.002) return r;
    }
    return -1;
  };
  long pendingShadow = 0;
  for (const Polygon& p : polygons) {
    const auto& v = p[0];
    if (v.r == 0 && v.g == 0 && v.b == 0) {
      EXPECT_NEAR(v.a, 0.6f, 1e-6f);
      ++pendingShadow;
      continue;
    }
    const bool edge = std::fabs(v.g - 0.24f) < 1e-5f;
    const int r = ribbonOfRed(v.r, edge ? 0.0032 : 0.0064, edge);
    EXPECT_GE(r, 0) << "a strip of no ribbon: colour " << v.r << " " << v.g << " " << v.b;
    if (r < 0) continue;
    if (edge) {
      EXPECT_NEAR(v.a, 0.5f, 1e-6f);
      ++ribbons[r].edge;
    } else {
      EXPECT_NEAR(v.a, 0.8f, 1e-6f);
      ribbons[r].shadow += pendingShadow;
      ++ribbons[r].ribbon;
      ribbons[r].vertices.insert(ribbons[r].vertices.end(), p.begin(), p.end());
    }
    pendingShadow = 0;
  }
  EXPECT_EQ(pendingShadow, 0) << "a shadow without its ribbon";
  return ribbons;
}

// Length factor u = V^2 K of ribbon r at t, before the fade before 39.9.
double ribbonLength(double t, int r) {
  const double k = clampUnit((t - 13 - r) * 0.25) - clampUnit((t - 61 - 0.2 * r) * 0.2);
  const double v = std::clamp(4 * std::sin(0.3 * t + 0.1 * r), -1.0, 1.0);
  return v * v * k;
}

// Triangles of a strip of `steps * u` vertex pairs, allowing one pair of
// rounding either way.
void expectStrip(long triangles, double pairs, const char* what, int r) {
  const long low = std::max(0L, 2 * (static_cast<long>(std::ceil(pairs)) - 2));
  const long high = std::max(0L, 2 * static_cast<long>(std::ceil(pairs)));
  EXPECT_GE(triangles, low) << what << " of ribbon " << r;
  EXPECT_LE(triangles, high) << what << " of ribbon " << r;
}

class TexturedRibbons : public Layers {
 protected:
  void SetUp() override {
    Layers::SetUp();
    scene_ = std::make_unique<Scene>();
    scene_->buildRibbons(10, 0.0, 0.0);
    for (int i = 0; i < 100; ++i) scene_->randomPoints[i] = Vector(0.004 * i, 0.3, 0.2, 1);
    // Four distinct texture names under the ribbon texture ids.
    GLuint names[kRibbonTextureCount];
    glGenTextures(kRibbonTextureCount, names);
    for (int i = 0; i < kRibbonTextureCount; ++i) engine_->textureNames[kRibbonTexture0 + i] = names[i];
  }
  std::array<TexturedRibbon, 8> drawAt(double t) {
    scene_->time = t;
    const auto polygons = feedback::capture([&] { drawTexturedRibbons(*scene_, *engine_); });
    return splitTexturedRibbons(polygons, t);
  }
  std::unique_ptr<Scene> scene_;
};

TEST_F(TexturedRibbons, GrowFrom13PlusRAndFadeOutFrom61) {
  for (double t : {12.99, 14.5, 17.0, 20.0, 25.0, 33.3, 45.0, 61.5, 63.0, 66.0, 67.5}) {
    SCOPED_TRACE(t);
    const auto ribbons = drawAt(t);
    for (int r = 0; r < 8; ++r) {
      if (t <= 13 + r || t >= 66 + 0.2 * r) {
        EXPECT_EQ(ribbons[r].edge + ribbons[r].shadow + ribbons[r].ribbon, 0) << "ribbon " << r;
        continue;
      }
      const double u = ribbonLength(t, r);
      expectStrip(ribbons[r].ribbon, 150 * u, "ribbon strip", r);
      expectStrip(ribbons[r].shadow, 10 * u, "shadow", r);
      if (r % 2 == 0) {
        EXPECT_EQ(ribbons[r].edge, 0) << "even ribbons have no edge strip";
      } else {
        expectStrip(ribbons[r].edge, 50 * u, "edge strip", r);
      }
    }
    // The last ribbon's texture stays bound: the ribbon textures in turn by i1.
    const double v = 7 + (0.3 * t + 0.7) / M_PI;
    const int i1 = (static_cast<int>(v) % 100 + 1) % 100;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), engine_->textureNames[kRibbonTexture0 + i1 % kRibbonTextureCount]);
  }
}

// The window position the layer's camera gives a ribbon point, scaled by sigma.
std::array<double, 2> projectRibbonPoint(const Vector& p, double t, double sigma) {
  const double q = 2 * std::sin(0.11 * t) + 1.4, pp = 2 * std::cos(0.11 * t) - 2;
  glPushMatrix();
  glLoadIdentity();
  glRotatef(static_cast<float>(30 * std::sin(0.2 * t)), 0.1f, 0.0f, 1.0f);
  gluLookAt(q, pp, 11, q, pp, 0, 0, 1, 0);
  glScalef(static_cast<float>(sigma), static_cast<float>(sigma), static_cast<float>(sigma));
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glPopMatrix();
  const double ex = m[0] * p.x + m[4] * p.y + m[12];
  const double ey = m[1] * p.x + m[5] * p.y + m[13];
  return {ex, ey};
}

TEST_F(TexturedRibbons, ShrinkBefore39_9ThenReturnBlownUp) {
  // Between 37.9 and 39.9 the strips shrink to nothing (the edge strips do not).
  const auto before = drawAt(39.89);
  for (int r = 0; r < 8; ++r) {
    EXPECT_LE(before[r].ribbon, 2) << "ribbon " << r;
    EXPECT_EQ(before[r].shadow, 0) << "ribbon " << r;
    if (r % 2 == 1) expectStrip(before[r].edge, 50 * ribbonLength(39.89, r), "edge strip", r);
  }
  const auto halfway = drawAt(38.9);
  for (int r = 0; r < 8; ++r) expectStrip(halfway[r].ribbon, 150 * ribbonLength(38.9, r) * 0.5, "ribbon strip", r);

  // Just after 39.9: back at the undamped length, 1.9 - (1 - 0.996^2) 0.9 times as large.
  const double t = 39.91;
  const auto after = drawAt(t);
  const double sigma = 1.9 - (1 - 0.996 * 0.996) * 0.9;
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(testing::Message() << "ribbon " << r);
    expectStrip(after[r].ribbon, 150 * ribbonLength(t, r), "ribbon strip", r);
    if (after[r].vertices.size() < 6) continue;
    // The strip's second triangle holds A(1/150) among its vertices: compare
    // the whole strip's extent instead, which is independent of how GL split it.
    double farthest = 0, expectedFarthest = 0;
    const RibbonPair& ribbon = scene_->ribbons[10 + r];
    const int pairs = static_cast<int>(std::ceil(150 * ribbonLength(t, r)));
    const auto origin = projectRibbonPoint(Vector(0, 0, 0, 1), t, 1.0);
    for (int g = 0; g < pairs; ++g) {
      for (const Spline* edge : {&ribbon.first, &ribbon.second}) {
        Vector point(0, 0, 0, 1);
        edge->evaluate(static_cast<float>(200.0 * (g * (1.0 / 150.0))), point);
        const auto e = projectRibbonPoint(point, t, sigma);
        expectedFarthest = std::max(expectedFarthest, std::hypot(e[0] - origin[0], e[1] - origin[1]));
      }
    }
    for (const auto& v : after[r].vertices) {
      const double x = feedback::eyeX(v.x, kHalf) - origin[0], y = feedback::eyeY(v.y, kHalf) - origin[1];
      farthest = std::max(farthest, std::hypot(x, y));
    }
    EXPECT_NEAR(farthest, expectedFarthest, 1e-3);
    // Unscaled, the extent would be 1.89 times smaller: far outside the tolerance.
    EXPECT_GT(expectedFarthest, 0.1);
  }
}

// --------------------------------------------------------------------- water

// The band is the first 499 x 2 triangles; the 160 bubbles follow, two each.
TEST_F(Layers, WaterBandRisesFromBelowTheViewTo5By50) {
  struct Case {
    double time, shift;  // the band's translation 10 D - 10
  };
  const Case cases[] = {{30.001, 10 * 0.0001 - 10}, {40.0, 0.0}, {50.0, 10.0}, {60.0, 10.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    const auto polygons = feedback::capture([&] { drawWater(c.time, *engine_); });
    ASSERT_EQ(polygons.size(), 2u * 499 + 2u * 160);
    const double d = std::min(2.0, (c.time - 30) * 0.1);
    double lowest = 1e9, highest = -1e9;
    for (size_t i = 0; i < 2 * 499; ++i) {
      for (const auto& v : polygons[i]) {
        const double y = feedback::eyeY(v.y, kHalf);
        lowest = std::min(lowest, y), highest = std::max(highest, y);
        const bool top = y > c.shift - 5 + 1e-3;
        if (top) {
          EXPECT_NEAR(v.a, 0.7f, 1e-6f);
        } else {
          // Bottom edge: alpha 0.7 - 0.7 D, limited to 0 by GL once D > 1.
          EXPECT_NEAR(v.a, std::max(0.0, 0.7 - 0.7 * d), 1e-6);
          EXPECT_NEAR(v.r, std::min(1.0, (d + 1) * 0.3), 1e-6);
        }
      }
    }
    EXPECT_NEAR(lowest, c.shift - 5, 1e-3);  // -15 just after 30, 5 at 50
    // The top edge ripples within 0.15 (1.69 + 1.3) of 5 above the bottom's 10 units.
    EXPECT_LE(highest, c.shift + 5 + 0.15 * 2.99 + 1e-3);
    EXPECT_GE(highest, c.shift + 5);
    // Bubbles rise with the band: between -10 and 5 before the shift.
    for (size_t i = 2 * 499; i < polygons.size(); ++i) {
      for (const auto& v : polygons[i]) {
        const double y = feedback::eyeY(v.y, kHalf) - c.shift;
        EXPECT_GE(y, -10 - 0.08 * std::sqrt(2.0) - 1e-3);  // a turned sprite's corner
        EXPECT_LE(y, 5 + 0.08 * std::sqrt(2.0) + 1e-3);
        EXPECT_LE(v.a, 0.4f + 1e-6f);
      }
    }
  }
}

// ----------------------------------------------------------------- glow ring

TEST_F(Layers, GlowRingOpensFrom43) {
  // Empty at 43, and also where u lies between 0.001 and its single-precision
  // value (the comparison is with 0.001f).
  const double justAboveDouble = 43 + (0.001 + 0.00000000002) / 0.8;
  ASSERT_GT((justAboveDouble - 43) * 0.8, 0.001);
  ASSERT_LT((justAboveDouble - 43) * 0.8, static_cast<double>(0.001f));
  for (double t : {30.0, 43.0, justAboveDouble}) {
    EXPECT_TRUE(feedback::capture([&] { drawGlowRing(t); }).empty()) << t;
  }
  EXPECT_EQ(feedback::capture([&] { drawGlowRing(43.0013); }).size(), 1200u);

  // At 44.25 (u = 1) the outer edge is opaque wherever sin(20 pi a) > 0.
  const double t = 44.25;
  const auto polygons = feedback::capture([&] { drawGlowRing(t); });
  ASSERT_EQ(polygons.size(), 1200u);
  int opaque = 0, clear = 0;
  for (const auto& p : polygons) {
    for (const auto& v : p) {
      const double x = feedback::eyeX(v.x, kHalf), y = feedback::eyeY(v.y, kHalf);
      const double radius = std::hypot(x, y);
      if (std::fabs(radius - 1) < 1e-3) {
        EXPECT_EQ(v.a, 0.0f);  // the inner edge (D = 0 before 49: radius 1) is transparent
        continue;
      }
      ASSERT_NEAR(radius, 7.0, 1e-3);
      const double a = std::atan2(x, y) / (2 * M_PI) - 0.2 * t / (2 * M_PI);
      const double petal = std::sin(20 * M_PI * a);
      if (std::fabs(petal) < 1e-3) continue;  // on a petal's edge
      EXPECT_EQ(v.a, petal > 0 ? 1.0f : 0.0f) << "a " << a;
      (petal > 0 ? opaque : clear)++;
    }
  }
  EXPECT_GT(opaque, 500);
  EXPECT_GT(clear, 500);
}

// -------------------------------------------------------------------- swirls

TEST_F(Layers, NoRosetteUntilAfter35ThenEachGrowsFrom44PlusR) {
  for (double t : {0.0, 20.0, 35.0}) {
    EXPECT_TRUE(feedback::capture([&] { drawSwirls(t); }).empty()) << t;
  }
  struct Case {
    double time;
    std::vector<int> pairs;  // k = 0 .. while k < 151 D, per swirl that has started
  };
  const Case cases[] = {
      {35.01, {}},
      {44.0, {}},
      {44.5, {16}},  // swirl 0 at D = 0.1: k < 15.1
      {50.0, {151, 151, 121, 91, 61, 31}},
      {60.0, {151, 151, 151, 151, 151, 151, 151, 151, 151, 151, 151, 151, 121}},  // the last at D = 0.8
      {61.0, {151, 151, 151, 151, 151, 151, 151, 151, 151, 151, 151, 151, 151}},
  };
  for (const auto& c : cases) {
    const auto polygons = feedback::capture([&] { drawSwirls(c.time); });
    size_t expected = 0;
    for (int pairs : c.pairs) expected += 2 * (pairs - 1);
    EXPECT_EQ(polygons.size(), expected) << c.time;
    for (const auto& p : polygons) {
      for (const auto& v : p) {
        if (v.a > 0) {
          EXPECT_TRUE(sameColour(v, 0.3f, 0.7f, 1.0f));
        }
      }
    }
  }
}

// ---------------------------------------------------------------------- iris

TEST_F(Layers, IrisCoversTheScreenAtTheStartAndClearsBy12_34) {
  // At 0 the opening has radius -1: the band reaches across the centre, opaque.
  const auto start = feedback::capture([] { drawIris(0.0); });
  ASSERT_EQ(start.size(), 400u);
  for (const auto& p : start) {
    for (const auto& v : p) {
      EXPECT_EQ(v.a, 1.0f);
      EXPECT_TRUE(sameColour(v, 0, 0, 0));
      const double radius = std::hypot(feedback::eyeX(v.x, kHalf), feedback::eyeY(v.y, kHalf));
      EXPECT_TRUE(std::fabs(radius - 1) < 1e-3 || std::fabs(radius - 10) < 1e-3) << radius;
    }
  }
  // The pixel at the centre is black under the iris alone.
  glViewport(0, 0, feedback::kViewSize, feedback::kViewSize);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(75.0, 1.0, 0.01, 50.0);
  glMatrixMode(GL_MODELVIEW);
  drawIris(0.0);
  for (int x : {5, 300, 595}) {
    for (int y : {5, 300, 595}) {
      GLubyte pixel[4];
      glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
      EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << x << "," << y;
    }
  }

  feedback::useFlatView(kHalf);
  // u = clamp((t - 4) 0.12): from 0.999 (single precision) on the strip is empty.
  const double belowFloat = 4 + (0.999 + 0.000000005) / 0.12;
  ASSERT_GT((belowFloat - 4) * 0.12, 0.999);
  ASSERT_LT((belowFloat - 4) * 0.12, static_cast<double>(0.999f));
  EXPECT_EQ(feedback::capture([&] { drawIris(belowFloat); }).size(), 400u);
  EXPECT_TRUE(feedback::capture([] { drawIris(12.34); }).empty());
  EXPECT_TRUE(feedback::capture([] { drawIris(40.0); }).empty());
  // The black returns from 67: complete at 71, with the opening closed after 74.
  const auto late = feedback::capture([] { drawIris(71.0); });
  ASSERT_EQ(late.size(), 400u);
  EXPECT_EQ(late[0][0].a, 1.0f);
}

// ---------------------------------------------------------- closing pictures

TEST(ClosingPictures, AlphasHandOverFromOnePictureToTheNext) {
  const ClosingAlphas at = closingPictureAlphas(63.67);
  EXPECT_NEAR(at.a1, 0.4, 1e-3);
  EXPECT_NEAR(at.a2, 0.4, 1e-3);
  EXPECT_EQ(at.a3, 0.0);
  const ClosingAlphas just = closingPictureAlphas(55.01);
  EXPECT_EQ(just.a1 + just.a2 + just.a3, 0.0);
  EXPECT_DOUBLE_EQ(closingPictureAlphas(62.0).a1, 0.8);  // full, handing over from here
  for (double t = 55; t < 75; t += 0.01) {
    const ClosingAlphas a = closingPictureAlphas(t);
    ASSERT_LE(std::max({a.a1, a.a2, a.a3}), 0.8 + 1e-12) << t;
    ASSERT_GE(std::min({a.a1, a.a2, a.a3}), 0.0) << t;
  }
}

TEST_F(Layers, ClosingPicturesDrawAShadowPassThenThePictures) {
  const double t = 63.67;
  const auto polygons = feedback::capture([&] { drawClosingPictures(t, *engine_); });
  ASSERT_EQ(polygons.size(), 12u);  // two passes of three quads
  const double sizes[] = {3.0, 2.5, 1.7};
  const double alphas[] = {closingPictureAlphas(t).a1, closingPictureAlphas(t).a2, 0.0};
  for (int i = 0; i < 6; ++i) {
    const int pass = i / 3, picture = i % 3;
    float minX = 1e9f, maxX = -1e9f;
    for (int half = 0; half < 2; ++half) {
      for (const auto& v : polygons[2 * i + half]) {
        EXPECT_TRUE(sameColour(v, 1.0f, 0.8f, 0.8f));
        EXPECT_NEAR(v.a, alphas[picture], 1e-6);
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
      }
    }
    // Centred at x = 0.1 (shadow pass) and 0.2 (pictures), half width = size.
    EXPECT_NEAR(feedback::eyeX((minX + maxX) / 2, kHalf), 0.1 * (pass + 1), 1e-3) << i;
    EXPECT_NEAR(feedback::eyeX(maxX, kHalf) - feedback::eyeX(minX, kHalf), 2 * sizes[picture], 1e-3) << i;
  }
}

}  // namespace
