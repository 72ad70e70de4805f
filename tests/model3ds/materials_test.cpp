// Material chunks: colours, percentages, shading, texture and reflection maps.
#include <gtest/gtest.h>

#include "chunk_writer.h"
#include "model3ds/model3ds.h"

namespace {

// Loads a file holding one material built by children; returns the model.
std::vector<Material> materialsOf(const std::vector<ChunkBody>& each) {
  const auto bytes = model3dsFile([&](ChunkWriter& w) {
    // The names M0, M1 and so on follow the order in the file, so a test can tell which materials
    // are left when one is dropped.
    for (size_t i = 0; i < each.size(); ++i) writeMaterial(w, "M" + std::to_string(i), each[i]);
  });
  Model3ds m;
  EXPECT_TRUE(loadBytes(m, bytes)) << m.diagnostics.error;
  return m.materials;
}

// A null body gives a material with nothing but its name, which shows the defaults. If nothing was
// loaded, a default material is returned, so an empty list is not indexed.
Material oneMaterial(const ChunkBody& children) {
  const auto list = materialsOf({children});
  return list.empty() ? Material() : list[0];
}

TEST(Materials, ShadingTakesValuesZeroToFourAndWireframeGivesZero) {
  struct Case {
    const char* what;
    ChunkBody body;
    int32_t shading;
  } cases[] = {
      {"default", nullptr, 2},
      {"value 3", [](ChunkWriter& w) { w.begin(0xA100).s16(3).end(); }, 3},
      {"value 7 is ignored", [](ChunkWriter& w) { w.begin(0xA100).s16(7).end(); }, 2},
      {"value -1 is ignored", [](ChunkWriter& w) { w.begin(0xA100).s16(-1).end(); }, 2},
      {"0xA085 after 3", [](ChunkWriter& w) { w.begin(0xA100).s16(3).end().begin(0xA085).end(); }, 0},
      {"7 after 0xA085", [](ChunkWriter& w) { w.begin(0xA085).end().begin(0xA100).s16(7).end(); }, 0},
  };
  // A value outside 0 to 4 leaves the present value alone and does not bring the default back.
  // That is why 7 after chunk 0xA085 gives 0, while 7 on a fresh material gives 2.
  for (const Case& c : cases) EXPECT_EQ(oneMaterial(c.body).shading, c.shading) << c.what;
}

TEST(Materials, PercentagesAreClampedToTheUnitRange) {
  // Whole percentages are divided by 100 and then held between 0 and 1: 17 becomes 0.17, 150
  // becomes 1 and -20 becomes 0.
  struct Case {
    int16_t shininess, transparency;
    float expectShininess, expectTransparency;
  } cases[] = {{150, 17, 1.0f, 0.17f}, {-20, 100, 0.0f, 1.0f}, {50, 0, 0.5f, 0.0f}};
  for (const Case& c : cases) {
    const Material m = oneMaterial([&](ChunkWriter& w) {
      w.begin(0xA040).percent(c.shininess).end();
      w.begin(0xA050).percent(c.transparency).end();
    });
    EXPECT_FLOAT_EQ(m.shininess, c.expectShininess) << c.shininess;
    EXPECT_FLOAT_EQ(m.transparency, c.expectTransparency) << c.transparency;
  }
  // A float percentage is read for shininess (it is a percentage chunk).
  const Material f = oneMaterial([](ChunkWriter& w) { w.begin(0xA040).begin(0x0031).f32(0.25f).end().end(); });
  // A float percentage is already a fraction and is not divided by 100.
  EXPECT_FLOAT_EQ(f.shininess, 0.25f);
}

TEST(Materials, OnlyTheFirstColourChildCounts) {
  const Material m = oneMaterial([](ChunkWriter& w) {
    // Each chunk puts a second colour of the other kind after the first, so a reader that let the
    // last one win would return 0.5 here. Lights follow the opposite rule. The byte 51 becomes 51
    // / 255 = 0.2.
    w.begin(0xA010).colour24(255, 0, 51).colourF(0.5f, 0.5f, 0.5f).end();
    w.begin(0xA020).colourF(0.1f, 0.2f, 0.3f).colour24(1, 2, 3).end();
    w.begin(0xA030).begin(0x0013).floats({0.7f, 0.8f, 0.9f}).end().end();
  });
  EXPECT_FLOAT_EQ(m.ambient[0], 1.0f);
  EXPECT_FLOAT_EQ(m.ambient[1], 0.0f);
  EXPECT_FLOAT_EQ(m.ambient[2], 0.2f);
  EXPECT_EQ(m.diffuse, (ColourRgb{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(m.specular, (ColourRgb{0.7f, 0.8f, 0.9f}));
}

TEST(Materials, TextureMapsReadStrengthNameAndTransform) {
  const Material m = oneMaterial([](ChunkWriter& w) {
    w.begin(0xA200).percent(80).begin(0xA300).str("BRICK.JPG").end();
    // The scales for u and v, then the offsets for u and v, then the rotation. Each has a value of
    // its own, so two swapped fields would be noticed.
    w.begin(0xA354).f32(2).end().begin(0xA356).f32(3).end().begin(0xA358).f32(0.5f).end();
    w.begin(0xA35A).f32(0.25f).end().begin(0xA35C).f32(45).end().end();
    // Float percentage: skipped, strength stays 0.
    w.begin(0xA204).begin(0x0031).f32(0.9f).end().begin(0xA300).str("SPEC.PNG").end().end();
    w.begin(0xA210).percent(10).begin(0xA300).str("OPACITY.TGA").end().end();
    w.begin(0xA230).percent(20).begin(0xA300).str("BUMPS_WITH_A_LONG_NAME.JPG").end().end();
    w.begin(0xA33A).percent(30).begin(0xA300).str("SECOND.JPG").end().end();
  });
  EXPECT_FLOAT_EQ(m.textureMap.strength, 0.8f);
  EXPECT_STREQ(m.textureMap.fileName, "BRICK.JPG");
  EXPECT_EQ(m.textureMap.uScale, 2.0f);
  EXPECT_EQ(m.textureMap.vScale, 3.0f);
  EXPECT_EQ(m.textureMap.uOffset, 0.5f);
  EXPECT_EQ(m.textureMap.vOffset, 0.25f);
  EXPECT_EQ(m.textureMap.rotation, 45.0f);
  // Map strengths accept only the whole-number percentage, unlike shininess, which takes the float
  // form as well. The name after the skipped chunk must still be read.
  EXPECT_EQ(m.specularMap.strength, 0.0f);
  EXPECT_STREQ(m.specularMap.fileName, "SPEC.PNG");
  // Without transform chunks the scale stays at 1, so the texture is neither stretched nor shrunk.
  EXPECT_EQ(m.specularMap.uScale, 1.0f);
  EXPECT_STREQ(m.opacityMap.fileName, "OPACITY.TGA");
  EXPECT_STREQ(m.bumpMap.fileName, "BUMPS_WITH_A_LONG_N");  // map names keep 19 characters
  EXPECT_FLOAT_EQ(m.bumpMap.strength, 0.2f);
  // The second texture has its own chunk id and its own field, so it leaves the name of the first
  // as it was.
  EXPECT_STREQ(m.textureMap2.fileName, "SECOND.JPG");
}

TEST(Materials, ReflectionMapRules) {
  const auto list = materialsOf({
      [](ChunkWriter& w) { w.begin(0xA220).percent(40).begin(0xA300).str("").end().end(); },
      [](ChunkWriter& w) { w.begin(0xA220).percent(60).begin(0xA300).str("REFMAP.GIF").end().end(); },
      // Second child not a map name: this material is dropped.
      [](ChunkWriter& w) { w.begin(0xA220).percent(60).begin(0xA351).u16(0).end().end(); },
      [](ChunkWriter& w) { w.begin(0xA100).s16(1).end(); },
  });
  // Four materials were written and three are kept. The drop affects only the material with the
  // bad map; the one after it is still read.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[0].reflectionMap.fileName, "auto");
  // The strength comes from the percentage that precedes the name: 40 / 100 = 0.4.
  EXPECT_FLOAT_EQ(list[0].reflectionMap.strength, 0.4f);
  EXPECT_STREQ(list[1].reflectionMap.fileName, "");
  EXPECT_FLOAT_EQ(list[1].reflectionMap.strength, 0.6f);
  EXPECT_EQ(list[2].name(), "M3");
  // The index is the position in the model's list and not the count of material chunks in the
  // file. M3 was written fourth but gets 2, because M2 takes up no place.
  EXPECT_EQ(list[2].index, 2u);  // the third material appended
  EXPECT_EQ(list[2].shading, 1);
}

TEST(Materials, NamesKeepTwentyNineCharacters) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    // Forty characters, of which 29 are kept. The remaining 11 have to be skipped as well, or the
    // shading chunk behind the name would not be found.
    w.begin(0xAFFF).begin(0xA000).str(std::string(40, 'x')).end().begin(0xA100).s16(4).end().end();
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  ASSERT_EQ(m.materials.size(), 1u);
  EXPECT_EQ(m.materials[0].name(), std::string(29, 'x'));
  EXPECT_EQ(m.materials[0].shading, 4);  // read after the long name
}

}  // namespace
