#pragma once
// The desktop player: the driver that owns a show, its window and what the
// window's events keep (active, keys), and feeds the show the platform's
// counter and the heard music.
#include <memory>

#include "app/desktop_window.h"
#include "app/player_options.h"
#include "app/show_failure.h"
#include "app/time_display.h"
#include "platform/events.h"
#include "show/show.h"

namespace app {

struct DesktopPlayer {
  show::Show show;
  DesktopWindow window;
  bool active = true;                   // the window is not minimised
  bool keys[platform::kKeyCount] = {};  // key held down, by platform::keyIndex
  TimeDisplay timeDisplay;              // shown after a pause, resume or seek
  bool redraw = true;                   // the window must be drawn again (while paused)
  double drawnOpacity = 0.0;            // the time display's opacity in the frame shown
};

// Wall-clock seconds (the platform's counter), for the time display.
double wallSeconds();

// The program, in order: the command line's choices, the data folder and
// its files, the fullscreen question (unless an option answers it), the
// window, the show's start, the frame loop until the viewer closes the
// window or the fade-out ends (with --loop the show starts again instead),
// the show's stop and the window's teardown. True when the show ran; false
// with `failure` (the window already gone) for main to report, also after
// a stop signal (SIGINT, SIGTERM, SIGHUP), which ends the show between
// frames without a fade (sound closed, frame log and run report written)
// with the status 128 + the signal's number. The display server going away
// stops the show the same way and ends the process with status 1.
bool runPlayer(const PlayerOptions& options, ShowFailure& failure);

// One pass of the loop with no event waiting, without presenting: a frame
// while the window is active (drawn again while paused only when something
// changed: an event, the time display fading), the time display over it,
// then Escape held asks for the end. Returns Continue without drawing when
// nothing needs it.
show::FrameEnd idlePass(DesktopPlayer& player);

}  // namespace app
