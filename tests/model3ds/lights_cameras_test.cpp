// Light and camera objects and their defaults.
#include <gtest/gtest.h>

#include "chunk_writer.h"
#include "model3ds/model3ds.h"

namespace {

// Position, target, roll and lens are the eight floats of the camera chunk, and the optional
// children follow them inside the same chunk. If no camera was read, a default one is returned, so
// the caller's checks fail instead of indexing an empty list.
ModelCamera cameraWithLens(float lens, const ChunkBody& children = nullptr) {
  const auto bytes = model3dsFile([&](ChunkWriter& w) {
    w.begin(0x4000).str("Camera01").begin(0x4700).floats({1, 2, 3, 4, 5, 6, 7.5f, lens});
    if (children) children(w);
    w.end().end();
  });
  Model3ds m;
  EXPECT_TRUE(loadBytes(m, bytes));
  return m.cameras.empty() ? ModelCamera() : m.cameras[0];
}

TEST(Cameras, FieldOfViewIs2400OverTheLens) {
  struct Case {
    float lens, fieldOfView;
  } cases[] = {{50, 48}, {2400, 1}, {35, 2400.0f / 35.0f}, {0, 80}};  // lens 0: default kept
  // A lens of 50 gives 2400 / 50 = 48. A lens of 0 cannot be divided by, so the field of view
  // keeps its default of 80.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(cameraWithLens(c.lens).fieldOfView, c.fieldOfView) << c.lens;
}

TEST(Cameras, PositionTargetRollAndRanges) {
  const ModelCamera plain = cameraWithLens(50);
  EXPECT_EQ(plain.name(), "Camera01");
  EXPECT_EQ(plain.position.z, 3.0f);
  EXPECT_EQ(plain.target.x, 4.0f);
  EXPECT_EQ(plain.roll, 7.5f);
  EXPECT_EQ(plain.nearRange, 10.0f);
  EXPECT_EQ(plain.farRange, 10000.0f);

  // The skipped chunk comes before the ranges, so the ranges are found only if the walk steps over
  // it correctly.
  const ModelCamera ranged = cameraWithLens(50, [](ChunkWriter& w) {
    w.begin(0x4710).end();  // see-cone flag: skipped
    w.begin(0x4720).floats({1.5f, 250}).end();
  });
  EXPECT_EQ(ranged.nearRange, 1.5f);
  EXPECT_EQ(ranged.farRange, 250.0f);
}

TEST(Lights, ColoursRangesAndSpotlights) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("Omni01").begin(0x4600).floats({1, 2, 3});
    w.colour24(255, 0, 0);
    w.begin(0x0012).u8(0).u8(51).u8(255).end();  // the last colour read wins
    w.end().end();
    w.begin(0x4000).str("Spot01").begin(0x4600).floats({-1, -2, -3});
    w.colourF(0.5f, 0.25f, 1);
    // The outer range is written before the inner one: each is recognised by its chunk id, not by
    // its place.
    w.begin(0x465A).f32(500).end().begin(0x4659).f32(50).end();
    // Five floats, target then hotspot and falloff, followed by a nested chunk that must not
    // disturb them.
    w.begin(0x4610).floats({7, 8, 9, 30, 45}).begin(0x4656).f32(0).end().end();
    w.end().end();
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  ASSERT_EQ(m.lights.size(), 2u);
  const ModelLight& omni = m.lights[0];
  EXPECT_EQ(omni.name(), "Omni01");
  EXPECT_EQ(omni.position.y, 2.0f);
  EXPECT_FLOAT_EQ(omni.colour[0], 0.0f);
  // Byte colours are divided by 255, so 51 becomes 0.2.
  EXPECT_FLOAT_EQ(omni.colour[1], 0.2f);
  EXPECT_FLOAT_EQ(omni.colour[2], 1.0f);
  // The omni light has no range or spotlight chunks, so these are the defaults: 100 and 1000 for
  // the ranges, zero for hotspot, falloff and target.
  EXPECT_EQ(omni.innerRange, 100.0f);
  EXPECT_EQ(omni.outerRange, 1000.0f);
  EXPECT_EQ(omni.hotspot, 0.0f);
  EXPECT_EQ(omni.falloff, 0.0f);
  EXPECT_EQ(omni.target.x, 0.0f);

  const ModelLight& spot = m.lights[1];
  EXPECT_EQ(spot.colour, (ColourRgb{0.5f, 0.25f, 1}));
  EXPECT_EQ(spot.outerRange, 500.0f);
  EXPECT_EQ(spot.innerRange, 50.0f);
  EXPECT_EQ(spot.target.z, 9.0f);
  EXPECT_EQ(spot.hotspot, 30.0f);
  EXPECT_EQ(spot.falloff, 45.0f);
}

}  // namespace
