#include <gtest/gtest.h>

#include <cstdint>

#include "random_model.h"
#include "geometry/clamp.h"
#include "scene/random_source.h"

namespace {

// The sequence worked out by hand from state <- state * 214013 + 2531011
// (mod 2^32), draw = (state >> 16) & 32767.
TEST(RandomSource, FirstDrawsAfterSeeding) {
  RandomSource random;  // starts at state 1, unseeded
  EXPECT_EQ(randomDraw(random), 41);  // state 0x0029E2C0
  EXPECT_EQ(randomDraw(random), 18467);  // state 0xC823F683
  EXPECT_EQ(randomDraw(random), 6334);
  EXPECT_EQ(randomDraw(random), 26500);
  EXPECT_EQ(randomDraw(random), 19169);

  seedRandom(random, 0);
  EXPECT_EQ(randomDraw(random), 38);

  // A reseed restarts the sequence; the draw from state 1 is the same again.
  seedRandom(random, 1);
  EXPECT_DOUBLE_EQ(randomUnit(random), 41.0 / 32767.0);
}

TEST(RandomSource, SeedsUsedByTheLayersMatchTheTestsModel) {
  // The other scene tests predict the layers' draws with RandomModel: it
  // must agree with the source, and both with the sequence worked out above.
  RandomModel one{1};
  EXPECT_EQ(one.draw(), 41);
  EXPECT_EQ(one.draw(), 18467);
  for (uint32_t seed : {1000u, 10000u, 10003u, 30000u, 0xFFFFFFFFu}) {
    RandomModel model{seed};
    RandomSource random;
    seedRandom(random, seed);
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(randomDraw(random), model.draw()) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(RandomSource, UnitCoversZeroToOneInclusive) {
  // Exhaust enough draws to see both ends: 32767 gives exactly 1, 0 gives 0.
  RandomSource random;
  seedRandom(random, 12345);
  bool sawZero = false, sawOne = false;
  for (int i = 0; i < 1 << 22; ++i) {
    const double u = randomUnit(random);
    ASSERT_GE(u, 0.0);
    ASSERT_LE(u, 1.0);
    sawZero |= u == 0.0;
    sawOne |= u == 1.0;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

TEST(Clamp01, LimitsToTheUnitInterval) {
  const struct {
    double in, out;
  } cases[] = {{-1e300, 0.0}, {-0.0001, 0.0}, {0.0, 0.0}, {0.25, 0.25}, {1.0, 1.0}, {1.0000001, 1.0}, {1e300, 1.0}};
  for (const auto& c : cases) EXPECT_EQ(clamp01(c.in), c.out) << c.in;
}

TEST(ClampToSignedUnit, LimitsToMinusOneToOne) {
  const struct {
    double in, out;
  } cases[] = {{-1e300, -1.0}, {-1.0000001, -1.0}, {-1.0, -1.0}, {-0.5, -0.5}, {0.75, 0.75}, {1.0000001, 1.0}};
  for (const auto& c : cases) EXPECT_EQ(clampToSignedUnit(c.in), c.out) << c.in;
}

}  // namespace
