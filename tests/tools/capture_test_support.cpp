/*
 * Starts the capture program for the tests, works out the frame the show should end on by stepping
 * a DemoClock with a simulated counter, and lists the PNG files a run wrote.
 */
#include "capture_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "timing/demo_clock.h"

namespace fs = std::filesystem;

namespace capture_test {

ProgramRun runCapture(const std::vector<std::string>& args, const std::string& folder,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  // The show's music and textures are found through --data-dir.
  std::vector<std::string> all = args;
  all.insert(all.begin(), {"--data-dir", folder.empty() ? std::string(ZENTROVA_BINARY_DIR "/bin") : folder});
  return runProgram(CAPTURE_EXE, all, env);
}

ShowEnd expectedShowEnd(int fps) {
  struct Counter {
    int64_t frame = 0;
    int64_t fps = 0;
  } counter{0, fps};
  DemoClock clock;
  // The count is the frame number and the frequency is fps, so one frame advances the timer by
  // exactly 1/fps second, whatever the real time.
  clock.timer.source.count = [](void* user) { return static_cast<Counter*>(user)->frame; };
  clock.timer.source.frequency = [](void* user) { return static_cast<Counter*>(user)->fps; };
  clock.timer.source.user = &counter;
  clock.start();
  ShowEnd end;
  end.demoTimes.push_back(0.0);
  double fadeStart = -1.0;
  for (int64_t k = 1; k < 1000000; ++k) {
    counter.frame = k;
    clock.advance();
    const double t = clock.demoTime;
    end.demoTimes.push_back(t);
    if (fadeStart < 0.0 && t > 74.0) {
      fadeStart = t;
      end.fadeStartFrame = k;
    }
    // At 60 fps the fade starts on frame 4441 (74.017) and needs just over 2.854 s, so it ends on
    // frame 4613 (76.883).
    if (fadeStart >= 0.0 && (t - fadeStart) * static_cast<double>(0.35f) > static_cast<double>(0.999f)) {
      end.lastFrame = k;
      break;
    }
  }
  return end;
}

std::vector<fs::path> pngFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  // A folder that cannot be opened gives an empty list instead of an exception.
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  // Directory iteration has no defined order, and callers pair files by index.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace capture_test
