#pragma once
// The player window's event handler: what each window event does to the
// player (its active flag and key table), the window (Alt+Return) and the
// show's view (a new size).
#include "platform/events.h"

namespace app {

struct DesktopPlayer;

enum class EventResult {
  Handled,
  Quit,  // the viewer closed the window: the program ends with status 0
};

// The active flag follows minimise and restore, the screen saver and monitor
// power saving stay off while the window has the focus, keys fill the key
// table, Escape going down asks for the end (a tap between two frames
// counts), Alt+Return toggles desktop fullscreen, the viewer's keys pause,
// resume and seek the show (app/viewer_keys.h) and show the time display, a
// size change sets the view to the new drawable, and a close request quits.
// Every event has a paused picture drawn again.
EventResult windowProcedure(DesktopPlayer& player, const platform::Event& event);

}  // namespace app
