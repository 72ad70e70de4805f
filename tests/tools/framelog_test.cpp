// zentrova-framelog: reading the frame-time log (its faults named by file
// and line), and the chart drawn by gnuplot: a PNG of the size asked for,
// written whole or not at all, with no file name ever reaching a shell or
// gnuplot's own command language.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framelog/chart.h"
#include "framelog/frame_log_file.h"
#include "support/program_run.h"

namespace fs = std::filesystem;
using test_support::ProgramRun;

namespace {

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A log as the player writes it: n, then time, value and tag per sample.
// Frames land in the first `recorded` slots but slot 10; the empty slots
// hold their start time and what the smoothing spread into them, down to a
// denormal tail.
std::string logText(int count, int recorded, const char* lineEnd = "\n") {
  std::string text = std::to_string(count) + lineEnd;
  for (int j = 0; j < count; ++j) {
    const bool frame = j < recorded && j != 10;
    const double fps = frame ? 50.0 + j % 7 : (j < recorded + 3 ? 20.0 : 1.6941e-308);
    char sample[80];
    std::snprintf(sample, sizeof sample, "%g%s%g%s0%s", j * 0.1 + (frame ? 0.05 : 0.0), lineEnd, fps, lineEnd,
                  lineEnd);
    text += sample;
  }
  return text;
}

ProgramRun runFramelog(const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& env = {}) {
  return test_support::runProgram(FRAMELOG_EXE, args, env);
}

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
  std::string bytes;
  test_support::readFile(file, bytes);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

TEST(FrameLogFile, ReadsBothLineEndsAndFindsTheRecordedSlots) {
  test_support::TempFolder folder;
  for (const char* end : {"\n", "\r\n"}) {
    const fs::path log = folder.path / "a.log";
    writeText(log, logText(40, 25, end));
    std::vector<framelog::Sample> samples;
    std::string error;
    ASSERT_TRUE(framelog::readFrameLog(log.string(), samples, error)) << error;
    ASSERT_EQ(samples.size(), 40u);
    EXPECT_DOUBLE_EQ(samples[3].time, 0.35);
    EXPECT_DOUBLE_EQ(samples[3].value, 53.0);
    const auto recorded = framelog::recordedSamples(samples);
    ASSERT_EQ(recorded.size(), 24u);
    EXPECT_DOUBLE_EQ(recorded.back().time, 2.45);
  }
  // The smoothing leaves denormal values beside empty slots; 1e999 is not a
  // number a log can hold.
  const fs::path log = folder.path / "tiny.log";
  writeText(log, "2\n0\n1.6941e-308\n0\n0.1\n1e999\n0\n");
  std::vector<framelog::Sample> samples;
  std::string error;
  EXPECT_FALSE(framelog::readFrameLog(log.string(), samples, error));
  EXPECT_TRUE(mentions(error, "tiny.log:6: expected the frames per second of sample 1, got '1e999'")) << error;
  writeText(log, "1\n0\n1.6941e-308\n0\n");
  ASSERT_TRUE(framelog::readFrameLog(log.string(), samples, error)) << error;
  EXPECT_GT(samples[0].value, 0.0);
}

TEST(FrameLogFile, FaultsAreNamedWithFileAndLine) {
  test_support::TempFolder folder;
  const struct {
    std::string text;
    std::string says;  // after "FILE"
  } cases[] = {
      {"", ": empty, not a frame-time log"},
      {"x\n", ":1: expected the sample count"},
      {"-1\n", ":1: expected the sample count"},
      {"99999999\n", ":1: expected the sample count (0 to 1000000)"},
      {"2\n0\n60\n0\n0.1\n", ": ends after 1 of 2 samples"},
      {"1\n0\nfast\n0\n", ":3: expected the frames per second of sample 0, got 'fast'"},
      {"1\n0\nnan\n0\n", ":3: expected the frames per second of sample 0"},
      {"1\n 0\n60\n0\n", ":2: expected the time of sample 0"},
      {"1\n0\n60\n0.5\n", ":4: expected the tag of sample 0"},
      {"1\n0\n60\n0\n7\n", ":5: more lines than the 1 samples announced"},
  };
  const fs::path log = folder.path / "bad.log";
  for (const auto& c : cases) {
    writeText(log, c.text);
    std::vector<framelog::Sample> samples;
    std::string error;
    EXPECT_FALSE(framelog::readFrameLog(log.string(), samples, error)) << c.says;
    EXPECT_TRUE(mentions(error, log.string() + c.says)) << error;
  }
  std::vector<framelog::Sample> samples;
  std::string error;
  EXPECT_FALSE(framelog::readFrameLog((folder.path / "none.log").string(), samples, error));
  EXPECT_TRUE(mentions(error, "none.log: cannot open")) << error;
}

// The chart's script marks 60 Hz and every section, in demo time: the
// sections after scene time 35 land later than their scene times, as the
// scene clock slows.
TEST(FrameLogChart, ScriptHasTheDataThe60HzLineAndTheSections) {
  const std::vector<framelog::Sample> samples = {{0.05, 61.0, 0}, {0.15, 58.5, 0}};
  const std::vector<framelog::Marker> markers = framelog::showSections();
  const std::string script = framelog::chartScript(samples, markers, {640, 320});
  EXPECT_TRUE(mentions(script, "size 640,320")) << script;
  EXPECT_TRUE(mentions(script, "\n0.05 61\n0.15 58.5\nEOD\n")) << script;
  EXPECT_TRUE(mentions(script, "60 with lines")) << script;
  ASSERT_GE(markers.size(), 5u);
  for (const framelog::Marker& m : markers) EXPECT_TRUE(mentions(script, std::string("'") + m.label + "'"));
  EXPECT_DOUBLE_EQ(markers.front().demoTime, 13.0);  // before the slowing
  EXPECT_EQ(std::string(markers.back().label), "fade-out");
  EXPECT_DOUBLE_EQ(markers.back().demoTime, 74.0);
  for (size_t i = 1; i < markers.size(); ++i) EXPECT_LT(markers[i - 1].demoTime, markers[i].demoTime);
}

// A file name full of what a shell or gnuplot would act on is only ever a
// name: the chart lands beside the log under it, and nothing else is made.
TEST(FrameLogTool, DrawsThePngAndSumsTheRunUp) {
  test_support::TempFolder folder;
  const std::string name = "run 'a\" $(touch x) `touch y`; system(\"touch z\")";
  const fs::path log = folder.path / (name + ".log");
  writeText(log, logText(3500, 769));
  const ProgramRun run = runFramelog({"--size=640x320", log.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path png = folder.path / (name + ".png");
  EXPECT_EQ(pngSize(png), std::make_pair(640u, 320u));
  EXPECT_TRUE(mentions(run.out, "768 slots with a frame, up to demo time 76.8 s: 53.0 frames per second on average")) << run.out;
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 2);

  const ProgramRun named = runFramelog({"-o", (folder.path / "chart.png").string(), log.string()});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(pngSize(folder.path / "chart.png"), std::make_pair(1000u, 500u));
}

TEST(FrameLogTool, FailuresLeaveNoChart) {
  test_support::TempFolder folder;
  const fs::path good = folder.path / "good.log", bad = folder.path / "bad.log";
  writeText(good, logText(10, 10));
  writeText(bad, "3\n0\n");
  const struct {
    std::string log;
    std::vector<std::pair<std::string, std::string>> env;
    std::string says;
  } cases[] = {
      {bad.string(), {}, "bad.log: ends after 0 of 3 samples"},
      {good.string(), {{"PATH", folder.path.string()}}, "gnuplot-nox"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runFramelog({c.log}, c.env);
    EXPECT_EQ(run.status, 1) << c.says;
    EXPECT_TRUE(mentions(run.err, c.says)) << run.err;
    EXPECT_FALSE(fs::exists(folder.path / "good.png"));
    EXPECT_FALSE(fs::exists(folder.path / "bad.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 2);
  }
}

}  // namespace
