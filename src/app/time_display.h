#pragma once
// The player's small time display: the demo time against the show's length
// ("45.3 / 77 s") and a thin progress bar over the bottom of the picture,
// drawn through the drawing vocabulary after the show's frame. It shows for
// two seconds after a pause, a resume or a seek, then fades out over half a
// second; pinned (the T key) it stays.
namespace app {

struct TimeDisplay {
  bool pinned = false;
  double shownAt = -1.0e9;  // wall-clock seconds of the last pause, resume or seek
};

// Seconds it stays fully shown, and then fades over.
constexpr double kTimeDisplaySeconds = 2.0;
constexpr double kTimeDisplayFadeSeconds = 0.5;

// Shows the display from `now` (wall-clock seconds) on.
void showTimeDisplay(TimeDisplay& display, double now);

// How opaque the display is at `now`: 1 while pinned or within
// kTimeDisplaySeconds of shownAt, then falling linearly to 0 over
// kTimeDisplayFadeSeconds.
double timeDisplayOpacity(const TimeDisplay& display, double now);

// Draws the display at `opacity` (nothing at 0) over the picture drawn last,
// which fills the current viewport of `width` x `height` pixels: `demoTime`
// of `showLength` seconds. The drawing state is left as it was.
void drawTimeDisplay(double demoTime, double showLength, double opacity, int width, int height);

}  // namespace app
