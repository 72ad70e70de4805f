// The asset generator's pieces that need no files: where the music's bars
// fall on the show's clock, the record of written files, and text fitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assetgen/font.h"
#include "assetgen/generator.h"
#include "assetgen/music_timeline.h"

namespace {

using namespace assetgen;

// Runs the scene's own clock step (the one Scene::advanceTime takes) in
// small demo steps and returns the demo time at which the scene time first
// reaches `scene`.
double demoTimeBySteps(double scene, const SceneClockRule& clock = kSceneClock) {
  const double dt = 1e-4;
  double demo = 0, time = 0;
  while (time < scene) {
    time += slowedStep(dt, time, clock);
    demo += dt;
  }
  return demo;
}

TEST(MusicTimeline, SceneMomentsLandAtTheirDemoTimes) {
  // The show's moments (scene time) and where the music has to mark them.
  const struct {
    double scene, demo;
    const char* moment;
  } cases[] = {
      {13.0, 13.0, "textured ribbons grow"},  {35.0, 35.0, "slowing starts"},
      {37.9, 38.107, "ribbons shrink"},       {39.9, 40.329, "red flash"},
      {42.0, 42.663, "background going black"}, {43.0, 43.774, "glow ring opens"},
      {44.0, 44.885, "first rosette"},        {52.0, 53.774, "background going white"},
      {58.0, 60.441, "first closing picture"}, {62.0, 64.885, "second closing picture"},
      {67.0, 70.728, "third closing picture"}, {69.297, 74.0, "fade-out starts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    EXPECT_NEAR(demoTimeAtScene(c.scene), c.demo, 0.002);
    EXPECT_NEAR(demoTimeAtScene(c.scene), demoTimeBySteps(c.scene), 0.002);
  }
}

TEST(MusicTimeline, AChangedClockMovesTheMusicWithThePictures) {
  // The second slowing made deeper (0.6 instead of 0.78 of the step) and the
  // first one starting a second later: the bars still land where the
  // stepped clock reaches the pictures' moments, and those moments move.
  SceneClockRule slower = kSceneClock;
  slower.slowings[0].start = 37.0;
  slower.slowings[1].loss = 0.4;
  const struct {
    double bar, scene;
    const char* moment;
  } cases[] = {
      {14, 39.9, "red flash"}, {15, 42.0, "calm"}, {23, 58.0, "picture 1"}, {27.5, 67.0, "picture 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    EXPECT_NEAR(secondsAtBar(c.bar, slower), demoTimeBySteps(c.scene, slower), 0.002);
    EXPECT_GT(std::fabs(secondsAtBar(c.bar, slower) - secondsAtBar(c.bar)), 0.1);
  }
  // After the end of the show's last slowing the deeper one leaves the
  // music later by a growing margin.
  EXPECT_GT(secondsAtBar(28, slower) - secondsAtBar(28), secondsAtBar(27.5, slower) - secondsAtBar(27.5));
}

TEST(MusicTimeline, BarsFallOnTheShowsMoments) {
  const struct {
    double bar, seconds;
    const char* moment;
  } cases[] = {
      {0, 13.0, "beat enters"},
      {14, demoTimeAtScene(39.9), "red flash"},
      {15, demoTimeAtScene(42.0), "calm"},
      {15.5, demoTimeAtScene(43.0), "glow ring"},
      {16, demoTimeAtScene(44.0), "rosette 0"},
      {22, demoTimeAtScene(56.0), "rosette 12"},
      {20, demoTimeAtScene(52.0), "white"},
      {23, demoTimeAtScene(58.0), "picture 1"},
      {25, demoTimeAtScene(62.0), "picture 2"},
      {27.5, demoTimeAtScene(67.0), "picture 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    EXPECT_NEAR(secondsAtBar(c.bar), c.seconds, 1e-9);
  }
  // One tempo (≈ 123 bpm) from the opening to the flash, the opening's first
  // bar starting just before the music.
  const double beat = secondsAtBeat(1) - secondsAtBeat(0);
  EXPECT_NEAR(60.0 / beat, 122.9, 0.1);
  EXPECT_NEAR(secondsAtBeat(-28), 13.0 - 28 * beat, 1e-9);
  EXPECT_LT(secondsAtBar(-7), 0.0);
  EXPECT_GT(secondsAtBar(-6), 0.0);
}

TEST(MusicTimeline, TimeOnlyMovesForward) {
  double previous = secondsAtBeat(-30);
  for (double beat = -30 + 0.125; beat <= 130; beat += 0.125) {
    const double t = secondsAtBeat(beat);
    ASSERT_GT(t, previous) << "at beat " << beat;
    previous = t;
  }
}

TEST(GeneratorRecord, RoundTripsAndSkipsLinesItCannotRead) {
  Record record;
  record.fingerprint = "0123456789abcdef";
  record.entries = {{"textures/a1.jpg", 0x1ull}, {"music/Halvo___Merivane.ogg", 0xfedcba9876543210ull}};
  const Record back = parseRecord(formatRecord(record));
  EXPECT_EQ(back.fingerprint, record.fingerprint);
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[0].path, "textures/a1.jpg");
  EXPECT_EQ(back.entries[0].hash, 0x1ull);
  EXPECT_EQ(back.entries[1].hash, 0xfedcba9876543210ull);

  const Record damaged = parseRecord(
      "0000000000000001 textures/a1.jpg\n"
      "zzzzzzzzzzzzzzzz textures/a2.jpg\n"  // not hexadecimal
      "12345 textures/a3.jpg\n"             // too short
      "00000000000000ff\n"                  // no path
      "\n");
  ASSERT_EQ(damaged.entries.size(), 1u);
  EXPECT_EQ(damaged.entries[0].path, "textures/a1.jpg");
  EXPECT_TRUE(damaged.fingerprint.empty());
}

TEST(GeneratorRecord, HashTellsContentsApart) {
  const std::vector<std::uint8_t> a = {1, 2, 3}, b = {1, 2, 4}, empty;
  EXPECT_EQ(hashBytes(a), hashBytes(a));
  EXPECT_NE(hashBytes(a), hashBytes(b));
  EXPECT_EQ(hashBytes(empty), 0xCBF29CE484222325ull);  // FNV-1a offset basis
}

class Lettering : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = findDefaultFont();
    ASSERT_FALSE(path.empty()) << "DejaVuSans-Bold.ttf not found (package fonts-dejavu-core)";
    std::string error;
    ASSERT_TRUE(openFont(path, font_, error)) << error;
  }
  Font font_;
};

TEST_F(Lettering, FittedTextStaysInsideItsBox) {
  const struct {
    const char* text;
    double cap, width;
    bool capitalsOnly;  // no ascender rises above the capitals
  } cases[] = {{"ZENTROVA", 150, 448, true},
               {"Vyq / Halvo", 64, 320, false},
               {"2006", 44, 300, true},
               {"Zentrova", 92, 372, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TextStyle style = fitText(font_, c.text, c.cap, c.width);
    EXPECT_LE(style.xScale, 1.0);
    const TextBox ink = inkBox(renderText(font_, c.text, style));
    EXPECT_LE(ink.right - ink.left, c.width + 2);
    // Capitals reach the requested height above the baseline; round letters
    // overshoot it a little, descenders go below the baseline.
    if (c.capitalsOnly) {
      EXPECT_NEAR(-ink.top, c.cap, 0.03 * c.cap + 1);
    }
  }
}

TEST_F(Lettering, CircleTextStaysOnItsRing) {
  const double radius = 190, size = 48;
  const Mask ring = renderTextOnCircle(font_, "ZENTROVA 2006", size, radius, -0.5);
  ASSERT_GT(ring.width, 0);
  double inkOutside = 0, inkTotal = 0;
  for (int y = 0; y < ring.height; ++y) {
    for (int x = 0; x < ring.width; ++x) {
      const float c = ring.coverage[static_cast<std::size_t>(y) * ring.width + x];
      const double r = std::hypot(ring.originX + x + 0.5, ring.originY + y + 0.5);
      inkTotal += c;
      // Letters stand on the ring: from the baseline out to the cap height.
      if (r < radius - 3 || r > radius + capHeight(font_, size) + 3) inkOutside += c;
    }
  }
  EXPECT_GT(inkTotal, 1000.0);
  EXPECT_LT(inkOutside, 0.01 * inkTotal);
}

}  // namespace
