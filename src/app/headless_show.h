#pragma once
// Runs the show's own start-up and frames on a GL context that has no window
// (for instance platform::createHeadlessGl), for tests, benchmarks and
// offline capture:
//
//   platform::HeadlessGl gl;  platform::createHeadlessGl(gl, 800, 600, error);
//   app::startHeadlessShow(800, 600, counter, music, error);  // false: error says why
//   while (app::runIdlePass() != app::FrameEnd::ShowEnded) {}  // or app::renderFrame()
//
// A virtual clock passes its own counter (for instance frames at a frequency
// of fps, so every step is 1/fps) and a music position that follows it.
#include <string>

#include "timing/demo_clock.h"

namespace app {

// How a headless frame holds the picture: `scale` times the output size
// (supersampling; the frame is then scale x the output), and `stretch` to
// fill a frame of any shape instead of keeping 4:3 with bars.
struct PictureFit {
  int scale = 1;
  bool stretch = false;
};

// Starts a fresh show record (newShowState: not ending, no fade, active, no
// key held, a new scene and render state), sets
// the window corners to (0, 0) - (width, height) and the view's drawable to
// width x height (the picture placed in it as `fit` says; a 4:3 frame is
// filled), and runs the start-up (which gives the context its first state
// and makes a new scene, random source included) without the window-only
// steps and without starting the music. Textures are read from textures/ in the working
// directory; returns false with `error` when the scene cannot start.
bool startHeadlessShow(int width, int height, const CounterSource& counter,
                       const MusicSource& music, std::string& error, const PictureFit& fit = {});

}  // namespace app
