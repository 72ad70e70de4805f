// The frame-time log: slots of 0.1 s, in-place smoothing and the text file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "timing/frame_log.h"
#include "vorbis_writer.h"

namespace {

// Read in text mode: the log is a plain text file in the platform's own line
// endings (CR LF on Windows).
std::string readText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(FrameLog, SlotsHoldTheLastFrameOfTheirTenthOfASecond) {
  FrameLog log;
  const std::string dir = makeScratchDir("frame-log-slots");
  openFrameLog(log, (dir + "/slots.log").c_str(), 350.0);
  ASSERT_TRUE(log.samples);
  EXPECT_EQ(log.samples[0].time, 0.0);
  EXPECT_EQ(log.samples[3499].time, 3499 * 0.1);
  EXPECT_EQ(log.samples[3499].value, 0.0);

  struct Case {
    double time;
    int slot;  // -1: not recorded
  } cases[] = {{0.05, 0}, {349.95, 3499}, {350.0, -1}, {351.0, -1}, {1e12, -1},
               {std::numeric_limits<double>::quiet_NaN(), -1}, {12.34, 123}};
  double value = 100.0;
  for (const Case& c : cases) {
    value += 1.0;
    recordFrame(log, value, c.time, 0);
    if (c.slot < 0) continue;
    EXPECT_EQ(log.samples[c.slot].time, c.time) << c.time;
    EXPECT_EQ(log.samples[c.slot].value, value) << c.time;
  }
  // Nothing was written past the table: the last slot holds the 349.95 frame.
  EXPECT_EQ(log.samples[3499].time, 349.95);

  // Two frames in one slot: the second stays.
  recordFrame(log, 60.0, 5.01, 0);
  recordFrame(log, 30.0, 5.09, 7);
  EXPECT_EQ(log.samples[50].time, 5.09);
  EXPECT_EQ(log.samples[50].value, 30.0);
  EXPECT_EQ(log.samples[50].tag, 7);
  EXPECT_EQ(log.samples[51].value, 0.0);
  writeFrameLog(log);
  EXPECT_FALSE(log.samples);
}

TEST(FrameLog, WritesCountThenTimeValueTagWithSmoothing) {
  FrameLog log;
  const std::string path = makeScratchDir("frame-log-text") + "/log.txt";
  openFrameLog(log, path.c_str(), 0.8);  // 8 slots
  const double values[] = {1, 2, 4, 8, 16, 32, 64};
  for (int j = 0; j < 7; ++j) recordFrame(log, values[j], j * 0.1 + 0.05, j == 6 ? 3 : 0);
  writeFrameLog(log);
  EXPECT_FALSE(log.samples);
  // Slot 3: (10*8 + 6*16 + 3*32 + 2*64 + 10*8 + 6*4 + 3*2 + 2*1) / 42 = 512/42.
  // Slot 4 uses the smoothed slot 3: (160 + 192 + 192 + 0 + 160 + 6*512/42 + 12 + 4) / 42.
  // Slot 7 had no frame: its start time, value 0, tag 0.
  EXPECT_EQ(readText(path),
            "8\n"
            "0.05\n1\n0\n"
            "0.15\n2\n0\n"
            "0.25\n4\n0\n"
            "0.35\n12.1905\n0\n"
            "0.45\n18.8844\n0\n"
            "0.55\n32\n0\n"
            "0.65\n64\n3\n"
            "0.7\n0\n0\n");
}

TEST(FrameLog, SixSlotsOrFewerAreNotSmoothed) {
  for (double seconds : {0.6, 0.69, 0.3}) {
    FrameLog log;
    const std::string path = makeScratchDir("frame-log-short") + "/log.txt";
    openFrameLog(log, path.c_str(), seconds);
    const int n = static_cast<int>(seconds * 10);
    std::string want = std::to_string(n) + "\n";
    for (int j = 0; j < n; ++j) {
      recordFrame(log, 1 << (2 * j), j * 0.1 + 0.01, 0);
      std::ostringstream line;
      line << j * 0.1 + 0.01 << "\n" << (1 << (2 * j)) << "\n0\n";
      want += line.str();
    }
    writeFrameLog(log);
    EXPECT_EQ(readText(path), want) << seconds;
  }
}

// The file holds the log as it stands at most a second after a frame: no
// write within the second, none without a new frame, and what is written is
// the final text of the slots so far, which stay unsmoothed for the frames
// to come.
TEST(FrameLog, KeptInItsFileAsTheShowGoes) {
  FrameLog log;
  const std::string path = makeScratchDir("frame-log-kept") + "/log.txt";
  openFrameLog(log, path.c_str(), 0.8);
  const double values[] = {1, 2, 4, 8, 16, 32, 64};
  for (int j = 0; j < 4; ++j) recordFrame(log, values[j], j * 0.1 + 0.05, 0);
  saveFrameLogIfDue(log);
  EXPECT_EQ(readText(path), "") << "written within the first second";

  log.lastSaved -= std::chrono::seconds(1);
  saveFrameLogIfDue(log);
  const std::string early = readText(path);
  EXPECT_EQ(early, frameLogText(log));
  EXPECT_EQ(early.substr(0, 18), "8\n0.05\n1\n0\n0.15\n2\n");
  EXPECT_EQ(log.samples[3].value, 8.0) << "the slots were smoothed in place";

  log.lastSaved -= std::chrono::seconds(1);
  std::remove(path.c_str());
  saveFrameLogIfDue(log);
  EXPECT_EQ(readText(path), "") << "written again without a new frame";

  // Each save replaces the file whole: a reader holding the earlier copy
  // (here a second name for it) still reads that copy whole, never a
  // half-written one, and no scratch file is left beside the log.
  log.lastSaved -= std::chrono::seconds(1);
  recordFrame(log, values[3], 0.35, 0);
  saveFrameLogIfDue(log);
  const std::string held = path + ".held";
  std::error_code linked;
  std::filesystem::create_hard_link(path, held, linked);
  ASSERT_FALSE(linked) << linked.message();
  for (int j = 4; j < 7; ++j) recordFrame(log, values[j], j * 0.1 + 0.05, j == 6 ? 3 : 0);
  const std::string before = readText(path);
  writeFrameLog(log);
  EXPECT_EQ(readText(held), before);
  EXPECT_FALSE(std::ifstream(path + ".part").good());
  EXPECT_EQ(readText(path).substr(0, 57), "8\n0.05\n1\n0\n0.15\n2\n0\n0.25\n4\n0\n0.35\n12.1905\n0\n0.45\n18.8844\n");
}

TEST(FrameLog, UnopenableFileIsReportedOnceAndNothingBreaks) {
  FrameLog log;
  const std::string path = makeScratchDir("frame-log-bad") + "/no-such-dir/log.txt";
  testing::internal::CaptureStderr();
  openFrameLog(log, path.c_str(), 350.0);
  recordFrame(log, 60.0, 1.0, 0);
  EXPECT_EQ(log.samples[10].value, 60.0);
  writeFrameLog(log);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(path), std::string::npos) << err;
  EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  EXPECT_FALSE(log.samples);

  // A teardown before the log was ever opened writes nothing and frees nothing.
  FrameLog unopened;
  testing::internal::CaptureStderr();
  writeFrameLog(unopened);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
