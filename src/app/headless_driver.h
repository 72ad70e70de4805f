#pragma once
// The show frame by frame without a window: a driver that owns a show and a
// headless GL context, and feeds the show a virtual clock that advances
// exactly one step per frame. Tests, benchmarks and the capture tool render
// with it exactly the frames the player shows at the same demo times for
// the same step sequence; any number of runs may live in one process.
//
//   app::HeadlessRun run;
//   if (!app::openHeadlessRun(run, 800, 600, 60, error)) ...;   // error names the cause
//   app::runHeadlessUntil(run, 12.5);     // frames at 1/60 s until demo time >= 12.5
//   app::readHeadlessFrame(run, pixels);  // the frame just drawn, RGBA, top row first
//   app::seekHeadless(run, 40.0);         // the next frame is the one at 40 s
//   app::closeHeadlessRun(run);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "platform/headless_gl.h"
#include "show/fixed_step.h"
#include "show/show.h"

namespace app {

// How a headless frame holds the picture: `scale` times the output size
// (supersampling; the frame is then scale x the output), and `stretch` to
// fill a frame of any shape instead of keeping 4:3 with bars.
struct PictureFit {
  int scale = 1;
  bool stretch = false;
};

struct HeadlessRun {
  platform::HeadlessGl gl;
  show::FixedStepCounter counter;  // frames stepped since the start; the step is 1 / fps
  std::unique_ptr<show::Show> show;  // made by openHeadlessRun
  bool ended = false;              // the fade-out has finished (the player would exit here)
  gfx::Renderer renderer = gfx::Renderer::Classic;  // the renderer drawing the run
};

// Sets up a show for a width x height surface without a window: corners
// (0, 0) - (width, height), the view's drawable (the picture placed in it as
// `fit` says: 4:3 with bars by default), its projection, no sound, no frame
// log, seeks at `framesPerSecond`. The context must be current.
void prepareHeadlessShow(show::Show& show, int width, int height, int framesPerSecond, const PictureFit& fit = {});

// Creates a width x height headless context with the drawing layer for
// `renderer` (with the note and the fallback of startDrawingLayer), and
// starts a new show on it (textures from textures/ in the working directory,
// the clock at demo time 0 on the run's counter). Returns false with
// `error` when no context can be made or a texture cannot be loaded
// (nothing is left open then).
bool openHeadlessRun(HeadlessRun& run, int width, int height, int framesPerSecond, std::string& error,
                     gfx::Renderer renderer = gfx::defaultRenderer(), const PictureFit& fit = {});

// One pass of the player's loop: the virtual counter moves on by one frame,
// then the frame is drawn (clock step, scene, end check, fade-out); with
// `unseen` without rasterising it where GL allows (frames drawn unseen
// change no pixel but run all of their other work). Returns false, drawing
// nothing, once the run has ended; a --loop show starts again instead.
bool stepHeadlessFrame(HeadlessRun& run, bool unseen = false);

// Steps frames until the demo time reaches `demoTime` (or the run ends).
// Returns false if the run ended first.
bool runHeadlessUntil(HeadlessRun& run, double demoTime);

// Steps unseen frames until the next frame is the first at or after demo
// time `seconds` (frames 1 .. firstFrameAtOrAfter(seconds) - 1): the long
// way to what seekHeadless does at once. Returns the frames stepped.
int64_t fastForward(HeadlessRun& run, double seconds);

// Sets the run to demo time `seconds` (show::seek): the next frame stepped
// is frame firstFrameAtOrAfter(seconds) of the run, as a full run draws it.
void seekHeadless(HeadlessRun& run, double seconds);

// Drops every GL object of the show and of the drawing layer and makes them
// again on the same context, as after a lost context (`contextLost`: the
// old objects are forgotten, not deleted). False with `error` when they
// cannot be made again.
bool remakeHeadlessGpuObjects(HeadlessRun& run, bool contextLost, std::string& error);

// The demo time and the scene time of the frame just drawn.
double headlessDemoTime(const HeadlessRun& run);
double headlessSceneTime(const HeadlessRun& run);

// The frame just drawn, width x height RGBA bytes with the top row first.
void readHeadlessFrame(const HeadlessRun& run, std::vector<uint8_t>& rgba);

// Ends the show and releases the context.
void closeHeadlessRun(HeadlessRun& run);

}  // namespace app
