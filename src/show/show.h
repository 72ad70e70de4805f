#pragma once
// The show: one record and the few functions its drivers call, in the shape
// of an application's init / frame / event / cleanup. A driver (the desktop
// player, the web page, a headless run) owns a Show, makes a GL context
// current, gives the show a clock (its counter and, with music, the heard
// music) and shows or reads what each frame drew. Nothing of a show is
// process-wide: two shows in one process draw what each draws alone (they
// share the drawing layer of the current context, gfx/draw.h).
//
//   show::Show show;                 // settings first: show.settings...
//   show.view.drawable = {w, h};     // the surface drawn into
//   show::start(show, clock, error); // textures, scene, music, clock at 0
//   while (show::frame(show) == show::FrameEnd::Continue) present();
//   show::stop(show);                // sound closed, frame log written
//
// Between frames: requestEnd (the viewer's end: Escape, the page's button),
// seek (any demo time, forwards or backwards), pause and resume, and
// dropGpuObjects / remakeGpuObjects (a lost context, a new one).
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/render_target.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "show/frame_info.h"
#include "show/picture_view.h"
#include "show/run_report.h"
#include "show/show_settings.h"
#include "show/timeline.h"
#include "timing/demo_clock.h"
#include "timing/music_lock.h"

namespace sound {
struct Music;
}  // namespace sound

namespace show {

// The music the show plays, relative to the data folder.
extern const char* const kMusicFile;

struct Show {
  Show();
  ~Show();
  Show(const Show&) = delete;
  Show& operator=(const Show&) = delete;

  ShowSettings settings;  // set by the driver before start
  FrameInfo frameInfo;    // the window's corners handed to the scene
  PictureView view;       // the surface drawn into and the picture's place in it

  Engine engine;  // the texture table and the frame-time log
  RenderTarget renderTarget;
  Scene scene;
  DemoClock demoClock;
  // The fixed-step run's clock, frame by frame, for seeks (built on the
  // first seek at settings.stepRate).
  Timeline timeline;

  bool started = false;       // start succeeded; stop not yet called
  bool ending = false;        // the fade-out runs; cleared only by a seek before the end or a --loop restart
  bool endRequested = false;  // the viewer asked for the end: no --loop restart
  bool ended = false;         // the fade-out finished: the driver ends the show
  double fadeStart = -1.0;    // demo time of the fade-out's first frame; negative before
  bool paused = false;        // frames redraw the held picture; the clock stands
  // The clock already stands at the next frame's time (after a seek): that
  // frame is drawn without a step of the clock.
  bool clockAtNextFrame = false;
  double sceneTimeBefore = 0.0;  // the scene time before the last frame's step (to draw it again)
  long long framesDrawn = 0;  // frames drawn but for the held picture drawn again while paused

  // Demo time against the heard music over the steady part of the show
  // (after the first two seconds, before the fade), for the run report.
  MusicOffsetStats musicOffset;
  // The music heard when the clock took its last step, seconds (what the
  // demo time was pulled towards); negative without music.
  double musicAtLastStep = -1.0;
  sound::Music* music = nullptr;  // the loaded music; lives until the sound layer closes
  bool musicDamageTold = false;   // what was wrong with the music has been said
  bool soundGoneTold = false;     // the sound device going away has been said
  RunReport report;
};

// Where the show's clock reads its time. `counter` is the driver's (the
// platform's counter, or a fixed-step one); with settings.soundEnabled and
// `playMusic` the show plays its music and locks the clock to what is heard.
struct ShowClock {
  CounterSource counter = platformCounter();
  bool playMusic = true;
};

// The start, with the driver's GL context current and view.drawable set:
// the context's first state, render target, textures (read from textures/
// in the working directory), scene, music, the clock at demo time 0 (or at
// settings.startTime, as a seek there), the frame log. False with `error`
// naming the file and the reason when a texture cannot be loaded, or the
// sound layer or the music cannot start (the sound is closed again then).
// `soundFailed` tells the latter apart.
bool start(Show& show, const ShowClock& clock, std::string& error, bool* soundFailed = nullptr);

enum class FrameEnd {
  Continue,   // the show goes on
  ShowEnded,  // the fade-out finished on this frame: it is not to be shown
};

// The context's first state (smooth shading, clear colour (0, 0, 0, 0.5),
// clear depth 1, depth test less-or-equal, nicest perspective correction),
// the render target's and the default texture's linear filtering: what start
// and remakeGpuObjects set before anything is drawn.
void setFirstGraphicsState(Show& show);

// One frame into the current framebuffer: the clock's step, the scene (which
// clears to its background), the end rule and the fade-out, the overlay;
// while paused, the held frame drawn again with the clock standing. Does not
// present. After a ShowEnded frame, `ended` is set and frame draws nothing
// more until a seek or restartIfLooping.
FrameEnd frame(Show& show);

// The viewer asks for the end (Escape, the page's end): a paused show
// resumes, the fade-out starts on the next frame, and --loop does not
// restart.
void requestEnd(Show& show);

// With settings.loopShow, unless the viewer asked for the end: the show
// again from demo time 0 (scene, clock, music from its start) and true.
bool restartIfLooping(Show& show);

// Sets the show to demo time `seconds`, forwards or backwards from any
// state: the next frame is frame k = firstFrameAtOrAfter(seconds, stepRate)
// of a fixed-step run at settings.stepRate, drawn as that run draws it (its
// clock, scene, fade and end), whatever the driver's counter reads. A time
// past the show's last frame gives the last frame (the one that ends the
// show). The music plays on from there; a paused show stays paused.
// Returns that frame's number k.
int64_t seek(Show& show, double seconds);

// Stops and restarts the clock (and the music, played on from the demo
// time): the time paused is no step. Frames while paused redraw the held
// picture (for an exposed or resized window).
void pause(Show& show);
void resume(Show& show);

// The show's length at settings.stepRate: the demo time of the frame on
// which the fade-out finishes, seconds (about 76.9).
double showLength(Show& show);

// The clock's demo time, seconds: of the frame drawn last, or after a seek
// of the frame drawn next.
double demoTime(const Show& show);

// Releases every GL object the show made (textures; the drawing layer's
// program and buffers go with gfx::stopDrawing, which the driver calls), or
// forgets them when the context is gone (`contextLost`: nothing is deleted).
void dropGpuObjects(Show& show, bool contextLost);

// After dropGpuObjects and with a context current and the drawing layer
// started on it: the context's first state, the render target and every
// texture again from the show's files. The next frame is the one the show
// would have drawn without the drop. False with `error` as start says.
bool remakeGpuObjects(Show& show, std::string& error);

// The end of a show that started: the sound closed, the frame log written,
// the run report given (with settings.reportRun). GL objects are left to
// the context's owner. Safe to call twice.
void stop(Show& show);

}  // namespace show
