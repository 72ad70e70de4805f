#pragma once
// The show's run state, one record: its settings, the window and its GL
// context, what the window procedure keeps (active, keys), the demo clock,
// the fade-out, the scene and the render state it draws with. The player has one for its whole run; every headless run
// (tests, benchmarks, the capture tool) starts with a fresh one.
#include <memory>
#include <string>

#include "app/frame_info.h"
#include "app/picture_view.h"
#include "app/show_settings.h"
#include "gfx/render_target.h"
#include "platform/events.h"
#include "platform/window.h"
#include "scene/engine.h"
#include "timing/demo_clock.h"
#include "timing/music_lock.h"

class Scene;

namespace sound {
struct Music;
}  // namespace sound

namespace app {

struct ShowState {
  ShowState();
  ~ShowState();
  ShowState(const ShowState&) = delete;
  ShowState& operator=(const ShowState&) = delete;

  ShowSettings settings;

  // The window and its GL context (app/gl_window.cpp), which own them; null
  // before they are made and after the teardown. The render target holds
  // what it captured of them, not owning either.
  platform::Window* window = nullptr;
  platform::GlContext glContext = nullptr;
  PictureView view;                                    // the surface and the picture's place in it
  platform::SwapSync swapSync = platform::SwapSync::Off;  // what the driver took (window only)
  std::string swapSyncRefusal;                         // why the driver refused vsync; empty if it did not
  int samples = 0;                                     // multisamples the surface got (window only)

  bool active = true;                     // the window is not minimised (window procedure)
  bool keys[platform::kKeyCount] = {};    // key held down, by platform::keyIndex (window procedure)
  bool ending = false;        // the fade-out was asked for; cleared only by a --loop restart
  bool endRequested = false;  // the viewer asked for the end (Escape): no --loop restart
  double fadeStart = -1.0;    // demo time of the fade-out's first frame; negative before
  FrameInfo frameInfo;
  Engine engine;
  RenderTarget renderTarget;
  DemoClock demoClock;
  std::unique_ptr<Scene> scene;  // made by the start-up
  long long framesDrawn = 0;     // renderFrame calls, for the run report

  // Demo time against the heard music over the steady part of the show
  // (after the first two seconds, before the fade), for the run report.
  MusicOffsetStats musicOffset;
  sound::Music* music = nullptr;  // the loaded music; lives until the sound layer closes
  // What the run report has said: the first frame, and the screen last reported.
  bool firstFrameReported = false;
  PixelRect reportedPicture;
  platform::Size reportedDrawable;
  platform::WindowMode reportedMode = platform::WindowMode::Window;
};

// The current record.
ShowState& show();

// Replaces the current record with a fresh one (the old one, its scene
// included, is freed).
void newShowState();

}  // namespace app
