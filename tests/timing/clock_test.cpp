#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "timing/demo_clock.h"
#include "timing/high_res_timer.h"

namespace {

// A counter that plays back a script of readings, one per call, and counts
// the frequency queries.
struct ScriptedCounter {
  std::vector<int64_t> counts;
  std::vector<int64_t> frequencies;  // per call; the last one repeats
  size_t countCalls = 0;
  size_t frequencyCalls = 0;

  CounterSource source() {
    CounterSource s;
    s.user = this;
    s.count = [](void* user) {
      auto* self = static_cast<ScriptedCounter*>(user);
      const size_t i = self->countCalls++;
      return self->counts.at(i < self->counts.size() ? i : self->counts.size() - 1);
    };
    s.frequency = [](void* user) {
      auto* self = static_cast<ScriptedCounter*>(user);
      const size_t i = self->frequencyCalls++;
      return self->frequencies.at(i < self->frequencies.size() ? i : self->frequencies.size() - 1);
    };
    return s;
  }
};

struct FixedMusic {
  uint32_t position = 0;
  int32_t rate = 44100;
  MusicSource source() {
    MusicSource s;
    s.user = this;
    s.position = [](void* user) { return static_cast<FixedMusic*>(user)->position; };
    s.rate = [](void* user) { return static_cast<FixedMusic*>(user)->rate; };
    return s;
  }
};

constexpr double kPull = 0.05f;  // the clock's single-precision pull, as a double

TEST(HighResTimer, AddsDifferencesAtTheFrequencyOfEachReading) {
  ScriptedCounter counter{{1000, 3000, 4000, 3500}, {1000, 500, 500}};
  HighResTimer timer;
  timer.source = counter.source();
  timer.reset();
  EXPECT_EQ(timer.lastCount, 1000);
  EXPECT_DOUBLE_EQ(timer.seconds(), 2.0);  // 2000 counts at 1000/s
  EXPECT_DOUBLE_EQ(timer.seconds(), 4.0);  // 1000 more at 500/s: the frequency is read again
  EXPECT_DOUBLE_EQ(timer.seconds(), 3.0);  // a counter that steps back subtracts
  EXPECT_EQ(timer.lastCount, 3500);
  EXPECT_EQ(counter.frequencyCalls, 3u);
}

TEST(DemoClock, TwoFreshReadingsPerFrameAndTheGapBetweenThemIsLost) {
  // reset 0, start reading 10 | frame 1: 30, 35 | frame 2: 60, 61 (counts at 100/s)
  ScriptedCounter counter{{0, 10, 30, 35, 60, 61}, {100}};
  DemoClock clock;
  clock.timer.source = counter.source();
  clock.start();
  EXPECT_DOUBLE_EQ(clock.lastReading, 0.10);
  EXPECT_DOUBLE_EQ(clock.demoTime, 0.0);

  clock.advance();
  EXPECT_DOUBLE_EQ(clock.dt, 0.20);
  EXPECT_DOUBLE_EQ(clock.lastReading, 0.35);
  clock.advance();
  EXPECT_DOUBLE_EQ(clock.dt, 0.25);  // from 0.35, not from 0.30
  EXPECT_DOUBLE_EQ(clock.demoTime, 0.45);
  // Two counter and two frequency queries per frame.
  EXPECT_EQ(counter.countCalls, 6u);
  EXPECT_EQ(counter.frequencyCalls, 5u);
}

TEST(DemoClock, FirstFrameTakesFivePercentOfTheMusicPosition) {
  ScriptedCounter counter{{0, 0, 16000, 16000}, {1000000}};
  FixedMusic music{4410, 44100};  // the music started 0.1 s before the clock
  DemoClock clock;
  clock.timer.source = counter.source();
  clock.music = music.source();
  clock.start();
  clock.advance();
  EXPECT_DOUBLE_EQ(clock.dt, 0.016 + 0.1 * kPull);
  EXPECT_DOUBLE_EQ(clock.demoTime, clock.dt);
}

TEST(DemoClock, MusicLockCases) {
  struct Case {
    const char* what;
    int64_t rawCounts;    // counter step of the frame at 1000 counts/s (may be negative)
    uint32_t position;    // music position in frames at 1000 frames/s
    double demoBefore;    // demo time before the frame
    bool withMusic;
    double expectedDt;
  };
  const Case cases[] = {
      {"music exactly at the demo time", 10, 5000, 5.0, true, 0.010},
      {"demo 1 s ahead of the music: goes back", 10, 4000, 5.0, true, 0.010 + (4.0 - 5.0) * kPull},
      {"demo behind the music: speeds up", 10, 6000, 5.0, true, 0.010 + (6.0 - 5.0) * kPull},
      {"negative raw step counts as 0, still corrected", -50, 6000, 5.0, true, (6.0 - 5.0) * kPull},
      {"negative raw step without music", -50, 6000, 5.0, false, 0.0},
      {"no music source: the raw step", 10, 9000, 5.0, false, 0.010},
      // A position past 2^31 frames is unsigned, not negative.
      {"position read as unsigned 32-bit", 10, 0x80000000u, 5.0, true,
       0.010 + (2147483.648 - 5.0) * kPull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedCounter counter{{100, 100, 100 + c.rawCounts, 100 + c.rawCounts}, {1000}};
    FixedMusic music{c.position, 1000};
    DemoClock clock;
    clock.timer.source = counter.source();
    if (c.withMusic) clock.music = music.source();
    clock.start();
    clock.demoTime = c.demoBefore;
    clock.advance();
    EXPECT_DOUBLE_EQ(clock.dt, c.expectedDt);
    EXPECT_DOUBLE_EQ(clock.demoTime, c.demoBefore + c.expectedDt);
  }
}

TEST(DemoClock, AnOffsetShrinksToAboutAThirdInTwentyFrames) {
  // Counter: 10 ms per frame; music stands still at 0 frames while the demo
  // time starts 1 s ahead. Without raw steps the offset would fall to
  // 0.95^20 = 0.358 of itself; the raw steps add a little.
  std::vector<int64_t> counts{0, 0};
  for (int frame = 1; frame <= 20; ++frame) counts.insert(counts.end(), 2, frame * 10);
  ScriptedCounter counter{counts, {1000}};
  FixedMusic music{0, 1000};
  DemoClock clock;
  clock.timer.source = counter.source();
  clock.music = music.source();
  clock.start();
  clock.demoTime = 1.0;
  for (int frame = 0; frame < 20; ++frame) clock.advance();
  EXPECT_NEAR(clock.demoTime, 0.358 + 0.01 * (1 - 0.358) / kPull, 0.01);
}

}  // namespace
