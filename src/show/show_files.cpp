#include "show/show_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "show/show.h"
#include "gfx/jpeg_decoder.h"
#include "scene/scene.h"
#include "timing/music_decode.h"

namespace show {

bool checkShowFiles(const std::string& dataDir, std::string& error) {
  std::vector<std::string> problems;
  // The music's start is decoded here, as the pictures are, so that a bad
  // music file is named with the others rather than when it starts.
  std::string musicProblem;
  if (!checkMusicFile(kMusicFile, musicProblem)) problems.push_back(std::string(kMusicFile) + ": " + musicProblem);
  for (const std::string& file : sceneTextureFiles()) {
    RgbImage image;
    std::string reason;
    if (!decodeJpegFile(file.c_str(), image, reason)) problems.push_back(file + ": " + reason);
  }
  if (problems.empty()) return true;
  error = problems.size() == 1 ? "a file of the show in " + dataDir + " is missing or bad:"
                               : std::to_string(problems.size()) + " files of the show in " + dataDir +
                                     " are missing or bad:";
  for (const std::string& problem : problems) error += "\n  " + problem;
  return false;
}

}  // namespace show
