#pragma once
// The player's command line: what a viewer may choose at start instead of
// at build time. With no option the player runs as built (the fullscreen
// question, the build settings' window size, sound, no log, no overlay).
#include <string>

#include "show/show_end.h"

namespace app {

// Demo time from which --start may begin (exclusive end): the show's end.
constexpr double kLatestStart = show::kShowEnd;
// Smallest window --window-size accepts, and the largest side.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;
constexpr int kMaxWindowSide = 16384;

struct PlayerOptions {
  enum class Screen { Ask, Fullscreen, DesktopFullscreen, Windowed };
  Screen screen = Screen::Ask;  // --fullscreen[=desktop] / --windowed answer the question in advance
  int windowWidth = 0;          // --window-size; 0: the build settings' size
  int windowHeight = 0;
  bool noSound = false;         // --no-sound
  std::string dataDir;          // --data-dir; empty: look for it
  double start = 0.0;           // --start, demo seconds
  bool loop = false;            // --loop
  bool frameLog = false;        // --frame-log[=FILE]
  std::string frameLogFile;     // its file; empty: the default name
  bool overlay = false;         // --overlay
  bool report = false;          // --report
  int multisamples = 0;         // --msaa N (2, 4 or 8); 0: none
  bool noVsync = false;         // --no-vsync
  std::string renderer;         // --renderer; empty: the default
  bool help = false;            // --help
  bool version = false;         // --version
};

// Parses the arguments after the program name. Returns false with a
// one-line `error` naming the option and the fault.
bool parsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);

// The --help text.
std::string playerUsage();

}  // namespace app
