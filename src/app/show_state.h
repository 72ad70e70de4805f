#pragma once
// The show's program-wide state, one instance each, in static storage.
#include "app/frame_info.h"
#include "gfx/render_target.h"
#include "scene/engine.h"
#include "timing/demo_clock.h"

class Scene;

namespace app {

extern bool active;           // the window is not minimised (window procedure)
extern bool keys[256];        // key held down, by key code (window procedure)
extern bool ending;           // the fade-out was asked for; cleared only by a --loop restart
extern bool endRequested;     // the viewer asked for the end (Escape): no --loop restart
extern double fadeStart;      // demo time of the fade-out's first frame; negative before
extern const double fadeRate;  // fade progress per second of demo time (0.35f)
extern FrameInfo frameInfo;
extern Engine engine;
extern RenderTarget renderTarget;
extern DemoClock demoClock;
extern Scene* scene;          // made by the start-up, never destroyed

extern long long framesDrawn;  // renderFrame calls, for the run report

}  // namespace app
