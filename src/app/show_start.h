#pragma once
// The show's start-up, its --loop restart and the sound's close.
#include <string>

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

// The same start-up with a choice of steps and of the clock's sources (the
// headless runs and the web page). Returns false with `error` naming the
// file and the reason when the scene cannot start; nothing after the scene
// (cursor, music, clock, log) is done.
bool startShowSteps(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
                    std::string& error);

// The music source of the player's clock: the heard music (sound layer) with
// soundEnabled, none (a free-running clock) without.
MusicSource showMusicSource();

// After a frame that ended the show: with loopShow, unless the viewer asked
// for the end (Escape), the show starts again from demo time 0 in the same
// window (music from its start, scene and clock reset) and true is
// returned; otherwise false, and the caller ends the program.
bool restartIfLooping();

// Closes the sound layer (with soundEnabled).
void closeSound();

}  // namespace app
