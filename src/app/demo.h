#pragma once
// The show's start-up sequence and its per-frame driver.
//
// The driver needs a current GL context and nothing of the window, so tests,
// benchmarks and offline tools run the very same frames without a window
// (see app/headless_show.h):
//   - renderFrame does no window work; the window loop swaps the buffers;
//   - the frame on which the fade-out finishes returns ShowEnded, and the
//     caller ends the show its own way (the player: closes the sound,
//     destroys the window and returns 0 to main; --loop: restartIfLooping);
//   - startDemo runs the start-up with a choice of the window-only steps
//     (hiding the cursor) and of the clock's counter and music sources.
#include <string>

#include "app/show_end.h"
#include "app/show_failure.h"
#include "timing/demo_clock.h"

namespace app {

struct ShowState;

// The music the player plays, relative to the working directory.
extern const char* const kMusicFile;

struct StartSteps {
  bool hideCursor = true;  // window only
  bool startMusic = true;  // play the music through the sound layer (with soundEnabled)
  bool openFrameLog = true;  // open the frame-time log (with frameLogEnabled)
};

// The whole start-up, with the window's GL context current and its first
// viewport and projection set: the context's first state, render target,
// texture state, scene, cursor, music, clock (platform counter; music lock
// with soundEnabled), frame log. False with `failure` when the scene cannot
// start (a texture file missing or bad), the sound layer cannot start or the
// music cannot be loaded; the caller tears down and reports it.
// With a startTime, the scene is first stepped there unseen at 1/60 s steps
// (fastForward), then the music starts there and the clock runs on from it.
bool startShow(ShowState& state, ShowFailure& failure);

// The same start-up with a choice of steps and of the clock's sources.
// Returns false with `error` naming the file and the reason when the scene
// cannot start; nothing after the scene (cursor, music, clock, log) is done.
bool startDemo(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
               std::string& error);

// The music source of the player's clock: the heard music (sound layer) with
// soundEnabled, none (a free-running clock) without.
MusicSource showMusicSource();

enum class FrameEnd {
  Continue,   // the show goes on
  ShowEnded,  // the fade-out finished on this frame, which is not finished
};

// One frame: clock step, clear, scene, end-of-show check, fade-out, overlay.
// Does not swap.
FrameEnd renderFrame();

// One pass of the loop with no event waiting, without the swap:
// renderFrame while active, then Escape asks for the end.
FrameEnd runIdlePass();

// The fade-out's numbers for one frame at `demoTime`. The first call sets
// fadeStart. fade = clamp((demoTime - fadeStart) * fadeRate, 0, 1);
// volume = 255 - fade * 255 truncated toward zero; finished once fade > 0.999f.
struct FadeLevel {
  double fade = 0.0;
  int volume = 255;
  bool finished = false;
};
FadeLevel fadeLevel(double demoTime, double& fadeStart);

// One fade-out frame: volume and darkening. Returns true when the fade has
// finished: the show has ended and the frame goes no further.
bool fadeOutStep();

// Adds 0.018 to every colour channel of the whole picture.
void drawOverlay();

// After a frame that ended the show: with loopShow, unless the viewer asked
// for the end (Escape), the show starts again from demo time 0 in the same
// window (music from its start, scene and clock reset) and true is
// returned; otherwise false, and the caller ends the program.
bool restartIfLooping();

// Closes the sound layer (with soundEnabled).
void closeSound();

// On request (environment variable ZENTROVA_REPORT_RUN set and not "0"), one
// line on stderr with the frames drawn, the demo time, the fade start and the
// last clock step.
void reportRunIfAsked();

// On the same request, "first frame shown" on stderr once, after the first
// frame drawn has been swapped to the screen, with the vsync and
// multisampling the driver gave.
void reportFirstFrameIfAsked();

// On the same request, after a frame was swapped: the screen (window or
// desktop fullscreen), the drawable and the picture's place in it, whenever
// they differ from the last frame reported (the first frame included).
void reportScreenIfAsked();

}  // namespace app
