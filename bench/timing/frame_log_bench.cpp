// What keeping the frame-time log in its file costs the frame that does it:
// the text of all 3500 slots, and the text written to the file, once a
// second while the show plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "timing/frame_log.h"
#include "vorbis_writer.h"

namespace {

// A log as the show leaves it after 77 s at 60 frames a second.
void fillLikeAShow(FrameLog& log) {
  for (int frame = 0; frame < 77 * 60; ++frame) recordFrame(log, 58.0 + frame % 5, frame / 60.0, 0);
}

void BM_FrameLogText(benchmark::State& state) {
  FrameLog log;
  openFrameLog(log, (makeScratchDir("frame-log-bench") + "/text.log").c_str(), 350.0);
  fillLikeAShow(log);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = frameLogText(log);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  writeFrameLog(log);
}
BENCHMARK(BM_FrameLogText)->Unit(benchmark::kMillisecond);

// The frame that saves: a due save, text and file (a second apart: the
// wait is not timed).
void BM_FrameLogSave(benchmark::State& state) {
  FrameLog log;
  openFrameLog(log, (makeScratchDir("frame-log-bench") + "/save.log").c_str(), 350.0);
  fillLikeAShow(log);
  for (auto _ : state) {
    state.PauseTiming();
    log.lastSaved -= std::chrono::seconds(2);
    log.changed = true;
    state.ResumeTiming();
    saveFrameLogIfDue(log);
  }
  writeFrameLog(log);
}
BENCHMARK(BM_FrameLogSave)->Unit(benchmark::kMillisecond);

}  // namespace
