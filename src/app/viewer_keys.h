#pragma once
// The viewer's keys for watching the show like a film, the same in the
// player's window and on the page: Space pauses and resumes; Left / Right
// seek 5 s back / forward (with Shift 1 s); Page Up / Page Down 15 s back /
// forward; Home goes back to 0; T pins the time display. Escape (the end)
// and Alt+Return (fullscreen) are the drivers' own.
#include "platform/events.h"
#include "show/show.h"

namespace app {

enum class ViewerKey {
  None,               // not one of these keys (or a key going up, or Space repeating)
  PausedOrResumed,
  Sought,             // the show was set to another time
  TimeDisplayPinned,  // T: the time display's pin was toggled (the driver keeps it)
};

// Seconds one press of each seek key moves.
constexpr double kSeekStep = 5.0;
constexpr double kFineSeekStep = 1.0;
constexpr double kLongSeekStep = 15.0;

// Does what a KeyDown event asks of `show` and says what that was. A held
// seek key repeats its seek; a held Space does not repeat the pause. Seeks
// count from the show's demo time, never before 0; past the end the show
// ends as its own end does. With the run report, each says its demo time
// and the music's.
ViewerKey applyViewerKey(show::Show& show, const platform::Event& event);

}  // namespace app
