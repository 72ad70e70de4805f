#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "literal_ribbons.h"
#include "scene/engine.h"
#include "scene/random_source.h"
#include "scene/scene.h"
#include "scene_assets.h"
#include "support/gl_fixture.h"

namespace {

namespace fs = std::filesystem;

// An independent model of the random source: the same linear congruential
// sequence, written out here.
struct Lcg {
  uint32_t state;
  double unit() {
    state = state * 214013u + 2531011u;
    return static_cast<double>((state >> 16) & 32767u) * (1.0 / 32767.0);  // times 1/32767
  }
};

void expectSameSpline(const Spline& actual, const Spline& expected, const char* what) {
  ASSERT_EQ(actual.count, expected.count) << what;
  ASSERT_EQ(actual.closed, expected.closed) << what;
  for (int i = 0; i < expected.count; ++i) {
    ASSERT_EQ(actual.points[i].x, expected.points[i].x) << what << " point " << i;
    ASSERT_EQ(actual.points[i].y, expected.points[i].y) << what << " point " << i;
    ASSERT_EQ(actual.points[i].z, expected.points[i].z) << what << " point " << i;
    ASSERT_EQ(actual.points[i].kind, expected.points[i].kind) << what << " point " << i;
  }
}

class SceneInit : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    enterAssetDirectory();
  }
  // As at the program's start: the random source has not been drawn from.
  std::unique_ptr<Scene> initialisedScene(Engine& engine) {
    seedRandom(1);
    auto scene = std::make_unique<Scene>();
    std::string error;
    EXPECT_TRUE(scene->init(engine, error)) << error;
    return scene;
  }
};

TEST_F(SceneInit, LettersAndRandomPointsTakeTheFirst500Draws) {
  auto engine = std::make_unique<Engine>();
  auto scene = initialisedScene(*engine);
  EXPECT_EQ(scene->time, 0.0);
  EXPECT_EQ(scene->elapsed, 0.0);

  Lcg model{1};
  for (int i = 0; i < Scene::kLetterCount; ++i) {
    const int expected = 64 + static_cast<int>(25.0 * model.unit());
    ASSERT_EQ(scene->letters[i], expected) << "letter " << i;
    ASSERT_GE(scene->letters[i], 64);
    ASSERT_LE(scene->letters[i], 89);
  }
  for (int i = 0; i < Scene::kRandomPointCount; ++i) {
    const double r1 = model.unit(), r2 = model.unit(), r3 = model.unit();
    const Vector& p = scene->randomPoints[i];
    ASSERT_EQ(p.x, r3) << "point " << i;
    ASSERT_EQ(p.y, r2) << "point " << i;
    ASSERT_EQ(p.z, r1) << "point " << i;
    ASSERT_EQ(p.kind, 1);
  }

  // A second start gives the same tables.
  auto engine2 = std::make_unique<Engine>();
  auto again = initialisedScene(*engine2);
  EXPECT_EQ(0, std::memcmp(scene->letters, again->letters, sizeof scene->letters));
  for (int i = 0; i < Scene::kRandomPointCount; ++i) {
    EXPECT_EQ(scene->randomPoints[i].x, again->randomPoints[i].x);
    EXPECT_EQ(scene->randomPoints[i].y, again->randomPoints[i].y);
    EXPECT_EQ(scene->randomPoints[i].z, again->randomPoints[i].z);
  }
}

TEST_F(SceneInit, RibbonsAreBuiltWithFlatShapeParameters) {
  auto engine = std::make_unique<Engine>();
  auto scene = initialisedScene(*engine);

  // Row 0 with b = 0: centre points (5 sin a, 3 cos a + 5, 0), a = 0.1 i 1.4 pi - 5,
  // built around the centre with amplitudes 0.8 and frequencies 12 and 9.
  Spline centre;
  for (int i = 0; i < 10; ++i) {
    const double a = 0.1 * i * 1.4 * M_PI - 5.0;
    centre.addPoint(Vector(5.0 * std::sin(a), 3.0 * std::cos(a) + 5.0, 0.0, 1));
  }
  RibbonPair expected;
  literal::buildAroundCentre(expected, centre, 0.8, 12.0, 0.8, 9.0);
  expectSameSpline(scene->ribbons[10].first, expected.first, "slot 10 first");
  expectSameSpline(scene->ribbons[10].second, expected.second, "slot 10 second");
  // Both edges start at the centre's first point (no width at u = 0).
  EXPECT_NEAR(scene->ribbons[10].first.points[0].x, 5.0 * std::sin(-5.0), 1e-12);
  EXPECT_NEAR(scene->ribbons[10].second.points[0].y, 3.0 * std::cos(-5.0) + 5.0, 1e-12);

  for (int slot = 0; slot < Scene::kRibbonCount; ++slot) {
    const bool drawn = slot >= 10 && slot < 18;
    EXPECT_EQ(scene->ribbons[slot].first.count, drawn ? 200 : 0) << "slot " << slot;
    EXPECT_EQ(scene->ribbons[slot].second.count, drawn ? 200 : 0) << "slot " << slot;
    if (drawn) {
      EXPECT_FALSE(scene->ribbons[slot].second.closed) << "slot " << slot;
    }
  }
}

// Rows 1 .. 7 chain: each follows a part of an earlier slot's second edge
// built in the same call.
TEST(SceneRibbons, RowsFollowEarlierSlotsWithTheirOwnArcs) {
  const double b = 0.07, c = -0.05;  // wobbling values as a frame would give
  Scene scene;
  scene.buildRibbons(10, b, c);

  struct Row {
    double w, f, phase, sx, sy, rx, ry, yOffset;
    int pathSlot, firstIndex, lastIndex;
    double amplitude, frequency;
  };
  const double hp = M_PI / 2;
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0},  // row 0 is built around its centre
      {b + 1.4, hp, 5.0, 1.5, 1.5, 7, 5, 0, 0, 10, 160, 0.8, c + 1},
      {b + 1.4, hp, 5.0, 1.5, 1.5, 9, 7, 0, 1, 10, 140, 0.8, 1.0},
      {b + 0.444, hp, 2.7, 1.2, 1.2, 9, 7, 0, 1, 140, 200, 2.8, 0.4},
      {b + 1.4, hp, 5.0, 1.5, 1.5, 12, 9, 0, 2, 10, 140, 0.8, c + 1.4},
      {b + 1.28, hp, 5.0, 1.5, 1.5, 14, 11, 0, 4, 20, 200, 0.8, 1.52},
      {0, 0, 0, 0, 0, 0, 0, 0, 3, 30, 180, 8.16, 0.0},  // row 6 below
      {b + 1.36, hp, 4.12, 1.0, 1.0, 14, 13, 0, 2, 150, 200, 0.0, -1.0},
  };
  RibbonPair expected[8];
  Spline centre;
  for (int i = 0; i < 10; ++i) {
    const double a = 0.1 * i * (b + 1.4) * M_PI - 5.0;
    centre.addPoint(Vector(5.0 * std::sin(a), 3.0 * std::cos(a) + 5.0, 0.0, 1));
  }
  literal::buildAroundCentre(expected[0], centre, 0.8, 12.0, 0.8, 9.0);
  for (int n = 1; n < 8; ++n) {
    const Row& row = rows[n];
    centre = Spline();
    for (int i = 0; i < 10; ++i) {
      if (n == 6) {
        const double a = 0.1 * i * (b + 1.98) * hp - 5.0 + 1.68;
        centre.addPoint(Vector(1.6 * (0.76 * (14 * std::sin(a))), 1.6 * (0.76 * (11 * std::cos(a))), 0.0, 1));
      } else {
        const double a = 0.1 * i * row.w * row.f - row.phase;
        centre.addPoint(Vector(row.sx * (row.rx * std::sin(a)), row.sy * (row.ry * std::cos(a)), 0.0, 1));
      }
    }
    literal::buildAlongPath(expected[n], centre, expected[row.pathSlot].second.points, row.firstIndex,
                            row.lastIndex, row.amplitude, row.frequency);
  }
  for (int n = 0; n < 8; ++n) {
    const std::string name = "row " + std::to_string(n);
    expectSameSpline(scene.ribbons[10 + n].first, expected[n].first, (name + " first").c_str());
    expectSameSpline(scene.ribbons[10 + n].second, expected[n].second, (name + " second").c_str());
  }
}

TEST_F(SceneInit, TexturesLandUnderTheirIds) {
  auto engine = std::make_unique<Engine>();
  auto scene = initialisedScene(*engine);
  for (int id : {0, 1, 20, 21, 22, 23, 24, 50, 51, 100, 101, 102}) {
    ASSERT_NE(engine->textureNames[id], 0u) << "id " << id;
    EXPECT_TRUE(glIsTexture(engine->textureNames[id])) << "id " << id;
  }
  // Id 20 was first an empty 512 x 512 RGB texture, then the JPEG replaced it.
  engine->bindTexture(20);
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  EXPECT_TRUE(format == GL_RGBA || format == 4 || format == GL_RGBA8) << format;
  engine->bindTexture(0);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  EXPECT_EQ(width, 1024);
}

// A start-up in a folder where one texture is missing or broken stops at that
// texture, says which file and why, and creates nothing after it.
TEST_F(SceneInit, StopsAtTheFirstTextureThatCannotBeLoaded) {
  const fs::path source = fs::path(assetDirectory()) / "textures";
  const struct {
    const char* name;
    const char* content;  // null: the file is missing
    const char* reason;
  } cases[] = {
      {"missing", nullptr, "open"},
      {"not a JPEG", "this is not a picture", "JPEG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("zentrova-scene-init-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "textures");
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() != "louloudi.jpg") fs::copy_file(entry.path(), dir / "textures" / entry.path().filename());
    }
    if (c.content) std::ofstream(dir / "textures" / "louloudi.jpg") << c.content;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);

    auto engine = std::make_unique<Engine>();
    seedRandom(1);
    Scene scene;
    std::string error;
    EXPECT_FALSE(scene.init(*engine, error));
    EXPECT_NE(error.find("textures/louloudi.jpg"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    for (int id : {0, 1, 20, 21, 22, 23, 24}) EXPECT_NE(engine->textureNames[id], 0u) << "id " << id;
    for (int id : {50, 51, 100, 101, 102}) EXPECT_EQ(engine->textureNames[id], 0u) << "id " << id;

    fs::current_path(previous);
    fs::remove_all(dir);
  }
}

}  // namespace
