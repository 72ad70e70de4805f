#pragma once
// Shared by zentrova-capture's tests: running the tool (or ffmpeg) with an
// argument vector, temporary folders, the frame the show ends on, pictures.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/program_run.h"

namespace capture_test {

using test_support::ProgramRun;
using test_support::readFile;
using test_support::runProgram;
using test_support::TempFolder;

// zentrova-capture from the build with --data-dir `folder` (default:
// build/bin, where the show's music and textures are).
ProgramRun runCapture(const std::vector<std::string>& args, const std::string& folder = "",
                      const std::vector<std::pair<std::string, std::string>>& env = {});

// The frame on which the player's fade-out ends at `fps` frames per second,
// with the clock (DemoClock) fed exactly one counter step of 1/fps per frame:
// the fade starts on the first frame whose demo time exceeds 74.0 and ends
// on the first frame where (demo time - fade start) * 0.35f > 0.999f. Also
// the demo time of every frame, index k (index 0: 0.0), and the fade's start
// frame.
struct ShowEnd {
  int64_t lastFrame = 0;
  int64_t fadeStartFrame = 0;
  std::vector<double> demoTimes;
};
ShowEnd expectedShowEnd(int fps);

// PNG files of a frames folder, in name order.
std::vector<std::filesystem::path> pngFiles(const std::filesystem::path& folder);

}  // namespace capture_test
