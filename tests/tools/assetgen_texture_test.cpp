// The generated pictures through the show's own texture loader on a real GL
// context: each loads at its size, and the alpha the loader takes from the
// green samples is clear where the picture has no content and opaque where
// it draws; the ribbon pictures tile along the ribbons without a seam.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scene/engine.h"
#include "support/gl_fixture.h"

namespace {

const std::string kRun = ASSETGEN_RUN_A;

// A loaded texture read back from GL: RGBA, texture row 0 (the picture's
// bottom row) first.
struct Texels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Alpha at picture coordinates (x right, y down from the top row).
  int alpha(int x, int y) const {
    return rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4 + 3];
  }
};

class GeneratedTextures : public GlTest {
 protected:
  // Loads textures/<name> with Engine::loadTexturePair (colour and alpha
  // from the same file, as the show does) and reads it back.
  Texels load(const std::string& name) {
    Texels t;
    const std::string path = kRun + "/textures/" + name;
    std::string error;
    EXPECT_TRUE(engine_->loadTexturePair(path.c_str(), path.c_str(), 20, error)) << error;
    if (!error.empty()) return t;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    t.rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    return t;
  }
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

// Largest alpha in a rectangle of picture coordinates (right/bottom excluded).
int maxAlpha(const Texels& t, int left, int top, int right, int bottom) {
  int m = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) m = std::max(m, t.alpha(x, y));
  }
  return m;
}

double meanAlpha(const Texels& t, int left, int top, int right, int bottom) {
  double sum = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) sum += t.alpha(x, y);
  }
  return sum / ((right - left) * (bottom - top));
}

TEST_F(GeneratedTextures, SpritesAndPicturesStandOnClearBackgrounds) {
  const struct {
    const char* name;
    int size;
  } cases[] = {{"louloudi.jpg", 512}, {"circle.jpg", 128}, {"a1.jpg", 512}, {"a2.jpg", 512}, {"a3.jpg", 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Texels t = load(c.name);
    ASSERT_EQ(t.width, c.size);
    ASSERT_EQ(t.height, c.size);
    const int s = c.size, k = c.size / 32;  // corner patches
    EXPECT_LE(maxAlpha(t, 0, 0, k, k), 8);
    EXPECT_LE(maxAlpha(t, s - k, 0, s, k), 8);
    EXPECT_LE(maxAlpha(t, 0, s - k, k, s), 8);
    EXPECT_LE(maxAlpha(t, s - k, s - k, s, s), 8);
    // Each has fully opaque parts (white is opaque).
    EXPECT_GE(maxAlpha(t, 0, 0, s, s), 250);
  }
}

TEST_F(GeneratedTextures, FlowerAndBubbleAreOpaqueWhereTheyDraw) {
  const Texels flower = load("louloudi.jpg");
  ASSERT_EQ(flower.width, 512);
  EXPECT_GE(meanAlpha(flower, 250, 120, 262, 140), 200) << "upper petal";
  EXPECT_GE(meanAlpha(flower, 120, 250, 140, 262), 200) << "left petal";
  EXPECT_GE(meanAlpha(flower, 250, 250, 262, 262), 100) << "heart";

  const Texels bubble = load("circle.jpg");
  ASSERT_EQ(bubble.width, 128);
  EXPECT_GE(meanAlpha(bubble, 110, 60, 114, 68), 180) << "right rim";
  EXPECT_GE(meanAlpha(bubble, 60, 110, 68, 114), 180) << "lower rim";
  const double inside = meanAlpha(bubble, 70, 70, 80, 80);
  EXPECT_GT(inside, 10) << "the bubble is a soft skin, seen also inside";
  EXPECT_LT(inside, 90) << "but mostly clear inside";
}

TEST_F(GeneratedTextures, RibbonPicturesFillTheBandAndTileAlongIt) {
  for (const char* name : {"zentrova.jpg", "zentrovaa.jpg", "zentrovab.jpg", "zentrovac.jpg", "zentrovad.jpg"}) {
    SCOPED_TRACE(name);
    const Texels t = load(name);
    ASSERT_EQ(t.width, 512);
    ASSERT_EQ(t.height, 512);
    // Only the middle half (texture v 0.25 … 0.75) lands on a ribbon: the
    // rest is clear, the band itself has opaque motifs.
    EXPECT_LE(maxAlpha(t, 0, 0, 512, 120), 8);
    EXPECT_LE(maxAlpha(t, 0, 392, 512, 512), 8);
    EXPECT_GE(maxAlpha(t, 0, 128, 512, 384), 250);
    EXPECT_GT(meanAlpha(t, 0, 128, 512, 384), 40);
    // The last column runs on into the first as smoothly as neighbours do.
    double seam = 0, neighbours = 0;
    for (int y = 128; y < 384; ++y) {
      seam += std::abs(t.alpha(511, y) - t.alpha(0, y));
      for (int x = 0; x < 511; ++x) neighbours += std::abs(t.alpha(x + 1, y) - t.alpha(x, y));
    }
    seam /= 256;
    neighbours /= 256.0 * 511;
    EXPECT_LE(seam, std::max(4.0, 3 * neighbours));
  }
}

}  // namespace
