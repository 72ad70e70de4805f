#include "show/show.h"

#include <cstdio>
#include <string>

#include "gfx/draw.h"
#include "gfx/draw_error.h"
#include "show/show_music.h"

namespace show {

namespace {
// Demo seconds the frame-time log holds.
constexpr double kFrameLogSeconds = 350.0;
}  // namespace

// The context's first state: smooth shading, clear colour (0, 0, 0, 0.5),
// clear depth 1, depth test less-or-equal, nicest perspective correction;
// then the render target's own and the default texture's linear filtering.
void setFirstGraphicsState(Show& show) {
  gfx::smoothShading();
  gfx::clearColour(0.0f, 0.0f, 0.0f, 0.5f);
  gfx::clearDepth(1.0);
  gfx::enable(gfx::Capability::DepthTest);
  gfx::depthFunc(gfx::DepthFunc::LessEqual);
  gfx::nicestPerspective();
  show.renderTarget.create();
  show.engine.textureBase = 0;
  // The currently bound texture is GL's default one at this point.
  gfx::linearFiltering();
  // Nothing of the picture's place is in the context yet.
  show.view.placed = PixelRect{};
  show.view.held = false;
}

Show::Show() = default;
Show::~Show() { stop(*this); }

bool start(Show& show, const ShowClock& clock, std::string& error, bool* soundFailed) {
  if (soundFailed) *soundFailed = false;
  setFirstGraphicsState(show);
  // Loads the ten textures and builds the ribbons, which may take seconds,
  // before the music starts.
  if (!show.scene.init(show.engine, error)) return false;
  gfx::checkDrawErrors("making the textures");
  show.demoClock.timer.source = clock.counter;
  show.demoClock.start();

  const bool withMusic = show.settings.soundEnabled && clock.playMusic;
  if (show.settings.startTime > 0.0) {
    // A late start: the fixed-step frame at the start time first, the music
    // from there.
    seek(show, show.settings.startTime);
  }
  if (withMusic) {
    bool layerFailed = false;
    if (!startMusic(show, show.demoClock.demoTime, error, layerFailed)) {
      if (soundFailed) *soundFailed = layerFailed;
      return false;
    }
    show.demoClock.music = heardMusicSource();
  }
  if (show.settings.frameLogEnabled) show.engine.openFrameLog(show.settings.frameLogFile.c_str(), kFrameLogSeconds);
  show.started = true;
  return true;
}

void requestEnd(Show& show) {
  resume(show);  // the fade-out runs on the clock
  show.endRequested = true;
  show.ending = true;
}

bool restartIfLooping(Show& show) {
  if (!show.settings.loopShow || show.endRequested) return false;
  // The scene's clock and its ribbons as the start left them, no fade, the
  // music from its start at full volume, the clock at 0.
  show.ending = false;
  show.ended = false;
  show.clockAtNextFrame = false;
  show.fadeStart = -1.0;
  show.sceneTimeBefore = 0.0;
  show.scene.setTime(0.0);
  playMusicFrom(show, 0.0, 255);
  show.demoClock.start();
  if (show.settings.reportRun) std::fprintf(stderr, "zentrova: show restarted\n");
  return true;
}

void stop(Show& show) {
  if (!show.started) return;
  show.started = false;
  closeMusic(show);
  if (show.settings.frameLogEnabled) show.engine.writeFrameLog();
  reportRunIfAsked(show);
}

}  // namespace show
