/*
 * Runs the scene's start-up on a GL context, in the folder of generated textures, and checks the
 * state it leaves in the Scene and the Engine. Expected values come from outside the scene:
 * RandomModel replays the random draws, and eight_ribbons builds the same curves by the plain
 * rules. Comparisons of tables and curves are exact, so a change in draw order or in the order of
 * floating-point operations shows up as a failure. The last test starts in a temporary folder with
 * one bad texture and checks how far start-up got before it stopped.
 */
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

#include "eight_ribbons.h"
#include "random_model.h"
#include "scene/engine.h"
#include "scene/random_source.h"
#include "scene/scene.h"
#include "scene/texture_ids.h"
#include "scene_assets.h"
#include "support/gl_fixture.h"

namespace {

namespace fs = std::filesystem;

// Compares exactly, without tolerance. The count is checked first because an ASSERT leaves this
// helper at once, so the loop doesn't run on splines of different lengths. It leaves only the
// helper: the calling test carries on with its next check.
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

// The base set-up runs first, then the working directory changes for the whole process, since init
// finds its textures by relative path. If the textures are missing, the fatal failure in SetUp
// keeps the test body from running.
class SceneInit : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    enterAssetDirectory();
  }
  // A fresh scene: its random source has not been drawn from.
  std::unique_ptr<Scene> initialisedScene(Engine& engine) {
    auto scene = std::make_unique<Scene>();
    std::string error;
    // EXPECT, because ASSERT can't be used in a function that returns a value. After a failed init
    // the test still goes on with the scene as it stands.
    EXPECT_TRUE(scene->init(engine, error)) << error;
    return scene;
  }
};

TEST_F(SceneInit, LettersAndRandomPointsTakeTheFirst500Draws) {
  auto engine = std::make_unique<Engine>();
  auto scene = initialisedScene(*engine);
  EXPECT_EQ(scene->time, 0.0);
  EXPECT_EQ(scene->elapsed, 0.0);

  RandomModel model{1};
  for (int i = 0; i < Scene::kLetterCount; ++i) {
    // The cast truncates: draw 41 gives 25 * 41 / 32767 = 0.03, so 64, and draw 18467 gives 14.09,
    // so 78. Only the top draw, 32767, reaches 89.
    const int expected = 64 + static_cast<int>(25.0 * model.unit());
    ASSERT_EQ(scene->letters[i], expected) << "letter " << i;
    ASSERT_GE(scene->letters[i], 64);
    ASSERT_LE(scene->letters[i], 89);
  }
  for (int i = 0; i < Scene::kRandomPointCount; ++i) {
    // One declaration per draw keeps the order fixed. The first draw of each three belongs to z
    // and the last to x, so swapping them breaks the match.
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

  // Start-up builds with b = c = 0.
  RibbonPair expected[8];
  // Entry 0 of the plain build corresponds to slot 10 of the scene, hence the offset of 10 below.
  eight_ribbons::buildLiterally(expected, 0.0, 0.0);
  for (int n = 0; n < 8; ++n) {
    const std::string name = "slot " + std::to_string(10 + n);
    expectSameSpline(scene->ribbons[10 + n].first, expected[n].first, (name + " first").c_str());
    expectSameSpline(scene->ribbons[10 + n].second, expected[n].second, (name + " second").c_str());
  }
  // Both edges start at the centre's first point (no width at u = 0).
  EXPECT_NEAR(scene->ribbons[10].first.points[0].x, 5.0 * std::sin(-5.0), 1e-12);
  EXPECT_NEAR(scene->ribbons[10].second.points[0].y, 3.0 * std::cos(-5.0) + 5.0, 1e-12);

  // Slots outside 10 .. 17 must stay empty after start-up.
  for (int slot = 0; slot < Scene::kRibbonCount; ++slot) {
    const bool drawn = slot >= 10 && slot < 18;
    EXPECT_EQ(scene->ribbons[slot].first.count, drawn ? 200 : 0) << "slot " << slot;
    EXPECT_EQ(scene->ribbons[slot].second.count, drawn ? 200 : 0) << "slot " << slot;
    if (drawn) {
      EXPECT_FALSE(scene->ribbons[slot].second.closed) << "slot " << slot;
    }
  }
}

TEST_F(SceneInit, TexturesLandUnderTheirIds) {
  auto engine = std::make_unique<Engine>();
  auto scene = initialisedScene(*engine);
  for (int id : {kEmptyTexture1024, kEmptyTexture128, kRibbonTexture0, kRibbonTexture1,
                 kRibbonTexture2, kRibbonTexture3, kSpareRibbonTexture, kFlowerTexture,
                 kBubbleTexture, kClosingPicture1, kClosingPicture2, kClosingPicture3}) {
    ASSERT_NE(engine->textureNames[id], 0u) << "id " << id;
    // A name that was generated but not yet bound is not a texture to GL, so this asks for more
    // than a nonzero name.
    EXPECT_TRUE(glIsTexture(engine->textureNames[id])) << "id " << id;
  }
  // The first ribbon texture was an empty 512 x 512 RGB texture, then the JPEG replaced it.
  engine->bindTexture(kRibbonTexture0);
  GLint format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  // 4 is the old component-count form of RGBA. An RGB format here would mean that the empty
  // texture is still in place.
  EXPECT_TRUE(format == GL_RGBA || format == 4 || format == GL_RGBA8) << format;
  engine->bindTexture(kEmptyTexture1024);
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
    // The process id keeps test processes running at the same time apart. Both cases use the same
    // folder, so it is emptied first.
    const fs::path dir = fs::temp_directory_path() / ("zentrova-scene-init-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "textures");
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() != "louloudi.jpg") fs::copy_file(entry.path(), dir / "textures" / entry.path().filename());
    }
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // init reads it.
    if (c.content) std::ofstream(dir / "textures" / "louloudi.jpg") << c.content;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);

    // A new engine for each case, so that texture names from the previous round can't affect the
    // checks below.
    auto engine = std::make_unique<Engine>();
    Scene scene;
    std::string error;
    EXPECT_FALSE(scene.init(*engine, error));
    EXPECT_NE(error.find("textures/louloudi.jpg"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // Everything before the flower picture was made; nothing from it on.
    for (int id : {kEmptyTexture1024, kEmptyTexture128, kRibbonTexture0, kRibbonTexture1,
                   kRibbonTexture2, kRibbonTexture3, kSpareRibbonTexture})
      EXPECT_NE(engine->textureNames[id], 0u) << "id " << id;
    for (int id : {kFlowerTexture, kBubbleTexture, kClosingPicture1, kClosingPicture2, kClosingPicture3})
      EXPECT_EQ(engine->textureNames[id], 0u) << "id " << id;

    // Go back before deleting, so the process isn't left in a removed folder. The checks above are
    // EXPECTs, so a failed one still reaches this clean-up.
    fs::current_path(previous);
    fs::remove_all(dir);
  }
}

}  // namespace
