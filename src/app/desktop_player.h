#pragma once
// The desktop player: the driver that owns a show, its window and what the
// window's events keep (active, keys), and feeds the show the platform's
// counter and the heard music.
#include <memory>

#include "app/desktop_window.h"
#include "app/player_options.h"
#include "app/show_failure.h"
#include "platform/events.h"
#include "show/show.h"

namespace app {

struct DesktopPlayer {
  show::Show show;
  DesktopWindow window;
  bool active = true;                   // the window is not minimised
  bool keys[platform::kKeyCount] = {};  // key held down, by platform::keyIndex
};

// The program, in order: the command line's choices, the data folder and
// its files, the fullscreen question (unless an option answers it), the
// window, the show's start, the frame loop until the viewer closes the
// window or the fade-out ends (with --loop the show starts again instead),
// the show's stop and the window's teardown. True when the show ran; false
// with `failure` (the window already gone) for main to report.
bool runPlayer(const PlayerOptions& options, ShowFailure& failure);

// One pass of the loop with no event waiting, without presenting: a frame
// while the window is active, then Escape held asks for the end.
show::FrameEnd idlePass(DesktopPlayer& player);

}  // namespace app
