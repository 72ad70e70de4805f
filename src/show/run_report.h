#pragma once
// The run report on stderr (--report, or ZENTROVA_REPORT_RUN set and not
// "0"): what the player did, for the end-to-end tests and for the viewer who
// wants to know which renderer, screen and music lock they got.

#include <string>

#include "geometry/letterbox.h"
#include "platform/window.h"

namespace show {

struct Show;

// What the report has said: the first frame, and the screen last reported.
struct RunReport {
  bool firstFrameReported = false;
  PixelRect reportedPicture;
  platform::Size reportedDrawable;
  platform::WindowMode reportedMode = platform::WindowMode::Window;
};

// What the window's surface got from the driver, for the first frame's line.
struct SurfaceFacts {
  platform::SwapSync swapSync = platform::SwapSync::Off;
  std::string swapSyncRefusal;  // why the driver refused vsync; empty if it did not
  int samples = 0;              // multisamples the surface got
};

// What the surface got, in the report's words: "4 samples a pixel", or
// `none` without multisampling.
std::string multisamplingText(int samples, const char* none);

// Whether the environment asks for the report (ZENTROVA_REPORT_RUN set and
// not "0"); the player folds it into ShowSettings::reportRun at start-up.
bool reportAskedByEnvironment();

// One line with the renderer, and one with the frames drawn, the demo time,
// the fade start and the last clock step; the music lock when measured.
void reportRunIfAsked(const Show& show);

// "first frame shown" once, after the first frame drawn has been swapped to
// the screen, with the vsync and multisampling the driver gave.
void reportFirstFrameIfAsked(Show& show, const SurfaceFacts& surface);

// After the viewer paused, resumed or set the show to a time (`what`:
// "paused", "resumed", "set"): the demo time of the frame shown next, the
// music's position as heard now, the clock's last step, and the music's
// position when the clock took that step (Show::musicAtLastStep).
void reportControlIfAsked(const Show& show, const char* what);

// After a frame was swapped: the screen (window or desktop fullscreen), the
// drawable and the picture's place in it, whenever they differ from the last
// frame reported (the first frame included). `mode` is the window's now.
void reportScreenIfAsked(Show& show, platform::WindowMode mode);

}  // namespace show
