/*
 * Turns key presses into pause, resume and seek on a show that has started and is not ending, and
 * tells the caller which it was. T changes nothing here: the pinning is left to the caller,
 * through the return value.
 */
#include "app/viewer_keys.h"

#include <algorithm>

#include "show/run_report.h"

namespace app {

namespace {

// The seek a key asks for, seconds (0 for none); Home is handled apart.
double seekStep(const platform::Event& event) {
  switch (event.key) {
    case platform::Key::Left: return event.withShift ? -kFineSeekStep : -kSeekStep;
    case platform::Key::Right: return event.withShift ? kFineSeekStep : kSeekStep;
    case platform::Key::PageUp: return -kLongSeekStep;
    case platform::Key::PageDown: return kLongSeekStep;
    default: return 0.0;
  }
}

}  // namespace

ViewerKey applyViewerKey(show::Show& show, const platform::Event& event) {
  if (event.type != platform::EventType::KeyDown || event.withAlt || !show.started || show.endRequested)
    return ViewerKey::None;
  if (event.key == platform::Key::Space) {
    // A held Space would otherwise flip between pause and resume at each repeat; seek keys do act
    // on repeats.
    if (event.repeated) return ViewerKey::None;
    if (show.paused) {
      show::resume(show);
      show::reportControlIfAsked(show, "resumed");
    } else {
      show::pause(show);
      show::reportControlIfAsked(show, "paused");
    }
    return ViewerKey::PausedOrResumed;
  }
  if (event.key == platform::Key::T) return event.repeated ? ViewerKey::None : ViewerKey::TimeDisplayPinned;
  const double step = seekStep(event);
  // seekStep gives 0 for Home too, so Home must be tested by name.
  if (event.key != platform::Key::Home && step == 0.0) return ViewerKey::None;
  // Held at the show's start: a step of -5 at 3 s gives max(0, -2) = 0.
  const double to = event.key == platform::Key::Home ? 0.0 : std::max(0.0, show::demoTime(show) + step);
  show::seek(show, to);
  show::reportControlIfAsked(show, "set");
  return ViewerKey::Sought;
}

}  // namespace app
