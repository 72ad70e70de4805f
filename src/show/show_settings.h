#pragma once
// The show's settings, one record. Their defaults are the build settings; the
// driver sets them before the show starts (the player from its command line,
// the viewer's answer and the windowed fallback of the window creation
// clearing `fullscreen`). Nothing changes them once the show runs
// (Alt+Return changes the window itself, not these), but for the renderer,
// which the drawing layer's start may fall back from.
#include <string>

#include "show/build_settings.h"
#include "gfx/draw.h"

namespace show {

// The window's size presets: 512 x 384 with smallWindow, else 1024 x 768
// with largeWindow, else 800 x 600.
constexpr bool smallWindow = ZENTROVA_SMALL_WINDOW;
constexpr bool largeWindow = ZENTROVA_LARGE_WINDOW;

struct ShowSettings {
  bool fullscreen = ZENTROVA_FULLSCREEN;          // run in a fullscreen display mode
  bool desktopFullscreen = false;                 // run borderless over the desktop at its own mode
  int multisamples = 0;                           // samples a pixel asked for (2, 4, 8); 0: none
  bool vsync = true;                              // buffer swaps wait for the display's refresh
  bool soundEnabled = ZENTROVA_SOUND;             // music, music lock, volume ramp
  bool overlayEnabled = ZENTROVA_OVERLAY;         // brightening overlay every frame
  bool frameLogEnabled = ZENTROVA_FRAME_LOG;      // frame-time log written at shutdown
  std::string frameLogFile = "quorvane-5200.log";  // where it is written
  bool reportRun = false;                         // the run report on stderr
  double startTime = 0.0;                         // demo time the show begins at, seconds
  bool loopShow = false;                          // start again after the fade-out
  gfx::Renderer renderer = gfx::defaultRenderer();  // how the pictures are drawn
  int stepRate = 60;                              // frames a second of the fixed-step rule seeks draw by
};

}  // namespace show
