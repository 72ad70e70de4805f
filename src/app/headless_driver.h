#pragma once
// The show frame by frame without a window: a headless GL context, the
// player's own start-up and frame driver (renderFrame through the loop's idle
// pass), and a virtual clock that advances exactly one step per frame. Tests,
// benchmarks and the capture tool render with it exactly the frames the
// player shows at the same demo times for the same step sequence.
//
//   app::HeadlessRun run;
//   if (!app::openHeadlessRun(run, 800, 600, 60, error)) ...;   // error names the cause
//   app::runHeadlessUntil(run, 12.5);     // frames at 1/60 s until demo time >= 12.5
//   app::readHeadlessFrame(run, pixels);  // the frame just drawn, RGBA, top row first
//   app::closeHeadlessRun(run);
//
// One run at a time per process: there is one current show record (see
// app/show_state.h), and each run starts a fresh one.
#include <cstdint>
#include <string>
#include <vector>

#include "app/fixed_step.h"
#include "app/headless_show.h"
#include "gfx/draw.h"
#include "platform/headless_gl.h"

namespace app {

struct HeadlessRun {
  platform::HeadlessGl gl;
  FixedStepCounter counter;      // frames stepped since the start-up; the step is 1 / fps
  bool ended = false;            // the fade-out has finished (the player would exit here)
  gfx::Renderer renderer = gfx::Renderer::Classic;  // the renderer drawing the run
};

// Creates a width x height headless context (the picture placed in it as
// `fit` says: 4:3 with bars by default) and runs the player's start-up
// on it (render target, textures from textures/ in the working directory,
// scene, clock at demo time 0) without the window-only steps and without
// music. The end of the show marks the run ended instead of exiting. Returns
// false with `error` when no context can be made or a texture cannot be
// loaded (nothing is left open then).
// `renderer` draws the frames, on the context it needs (with the note and
// the fallback of startDrawingLayer).
bool openHeadlessRun(HeadlessRun& run, int width, int height, int framesPerSecond, std::string& error,
                     gfx::Renderer renderer = gfx::defaultRenderer(), const PictureFit& fit = {});

// One pass of the player's loop: the virtual counter moves on by one frame,
// then the frame is drawn (clock step, scene, end check, fade-out); with
// `unseen` without rasterising it (see stepFixedFrame). Returns false,
// drawing nothing, once the run has ended.
bool stepHeadlessFrame(HeadlessRun& run, bool unseen = false);

// Steps frames until the demo time reaches `demoTime` (or the run ends).
// Returns false if the run ended first.
bool runHeadlessUntil(HeadlessRun& run, double demoTime);

// The demo time and the scene time of the frame just drawn.
double headlessDemoTime();
double headlessSceneTime();

// The frame just drawn, width x height RGBA bytes with the top row first.
void readHeadlessFrame(const HeadlessRun& run, std::vector<uint8_t>& rgba);

// Releases the context. The show record stays until the next run replaces it.
void closeHeadlessRun(HeadlessRun& run);

}  // namespace app
