#include "app/demo.h"

#include "gfx/draw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/fixed_step.h"
#include "app/gl_window.h"
#include "app/show_failure.h"
#include "app/show_state.h"
#include "platform/events.h"
#include "platform/window.h"
#include "scene/scene.h"
#include "timing/sound.h"
#include "timing/fsound_music.h"

namespace app {

const char* const kMusicFile = "music/Halvo___Merivane.ogg";

MusicSource showMusicSource() {
  // The music lock: the heard position and the rate of the playing music
  // with sound.
  return show().settings.soundEnabled ? heardMusicSource() : MusicSource{};
}

namespace {

constexpr double kFrameLogSeconds = 350.0;
constexpr float kMinFrameStep = 0.00001f;  // a single-precision constant

// --report, or the environment variable ZENTROVA_REPORT_RUN set and not "0".
bool runReportAsked() {
  static const bool askedByEnvironment = [] {
    const char* ask = std::getenv("ZENTROVA_REPORT_RUN");
    return ask && *ask && std::strcmp(ask, "0") != 0;
  }();
  return show().settings.reportRun || askedByEnvironment;
}

// Starts the sound layer and plays the music once from demo time `from`.
// False with `failure` when the layer cannot start, or naming the file and
// the reason when the music cannot be loaded (the layer is closed again).
bool startMusic(double from, ShowFailure& failure) {
  if (!sound::open(44100)) {
    failure = soundFailure(sound::lastError());
    return false;
  }
  sound::Music*& loadedMusic = show().music;
  loadedMusic = sound::load(kMusicFile);
  if (!loadedMusic) {
    failure = startUpFailure(std::string("cannot play the music: ") + sound::lastError());
    sound::close();
    return false;
  }
  if (*sound::damage(loadedMusic)) {
    std::fprintf(stderr, "zentrova: %s: %s\n", kMusicFile, sound::damage(loadedMusic));
  }
  sound::play(loadedMusic, from);
  return true;
}

// The show again from demo time 0 in the same window (--loop): the scene's
// clock and its ribbons as the start-up left them, no fade, the music from
// its start at full volume, the clock at 0.
void restartShow() {
  ShowState& state = show();
  state.ending = false;
  state.fadeStart = -1.0;
  state.scene->time = 0.0;
  state.scene->elapsed = 0.0;
  state.scene->buildRibbons(Scene::kFirstRibbonSlot, 0.0, 0.0);
  if (state.settings.soundEnabled && state.music) {
    sound::setVolume(255);
    sound::play(state.music);
  }
  state.demoClock.start();
  if (runReportAsked()) std::fprintf(stderr, "zentrova: show restarted\n");
}

void openFrameLogIfEnabled() {
  const ShowSettings& settings = show().settings;
  if (settings.frameLogEnabled) show().engine.openFrameLog(settings.frameLogFile.c_str(), kFrameLogSeconds);
}

// The start-up with a choice of steps and of the clock's sources; see
// startDemo.
bool startDemoSteps(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
                    ShowFailure& failure) {
  ShowState& state = show();
  state.renderTarget.create();
  state.engine.textureBase = 0;
  // The currently bound texture is GL's default one at this point.
  gfx::linearFiltering();

  // The one scene: loads the ten textures and builds the ribbons, which may
  // take seconds, before the music starts. The show record owns it.
  state.scene = std::make_unique<Scene>();
  std::string error;
  if (!state.scene->init(state.engine, error)) {
    failure = startUpFailure(error);
    return false;
  }

  if (steps.hideCursor) {
    platform::setCursorVisible(false);
  }

  if (state.settings.soundEnabled && steps.startMusic && !startMusic(0.0, failure)) return false;

  state.demoClock.timer.source = counter;
  state.demoClock.music = music;
  state.demoClock.start();

  if (steps.openFrameLog) openFrameLogIfEnabled();
  return true;
}

}  // namespace

bool restartIfLooping() {
  if (!show().settings.loopShow || show().endRequested) return false;
  restartShow();
  return true;
}

bool startShow(ShowState& state, ShowFailure& failure) {
  setInitialGraphicsState();
  if (state.settings.startTime <= 0.0) {
    return startDemoSteps(StartSteps{}, platformCounter(), showMusicSource(), failure);
  }
  // A late start: the show stepped to the start time at 1/60 s steps without
  // drawing (as a full run at that pace would get there), then the music
  // from there and the clock on from there.
  FixedStepCounter counter;
  StartSteps steps;
  steps.startMusic = false;
  steps.openFrameLog = false;
  if (!startDemoSteps(steps, fixedStepSource(counter), MusicSource{}, failure)) return false;
  fastForward(counter, state.settings.startTime);
  if (state.settings.soundEnabled && !startMusic(state.demoClock.demoTime, failure)) return false;
  state.demoClock.timer.source = platformCounter();
  state.demoClock.music = showMusicSource();
  state.demoClock.resume();
  openFrameLogIfEnabled();
  return true;
}

bool startDemo(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
               std::string& error) {
  ShowFailure failure;
  if (startDemoSteps(steps, counter, music, failure)) return true;
  error = failure.message;
  return false;
}

FrameEnd renderFrame() {
  ShowState& state = show();
  ++state.framesDrawn;
  state.demoClock.advance();
  if (state.settings.frameLogEnabled)
    state.engine.recordFrame(1.0 / std::max(state.demoClock.dt, static_cast<double>(kMinFrameStep)),
                             state.demoClock.demoTime, 0);
  if (state.demoClock.demoTime > 2.0 && !state.ending && runReportAsked())
    addMusicOffset(state.musicOffset, state.demoClock.music, state.demoClock.demoTime, state.demoClock.dt);

  placePicture(state.view);  // a new drawable shows from this frame on
  gfx::clear(gfx::kClearColour | gfx::kClearDepth);
  gfx::loadIdentity();
  state.engine.textureBase = 0;
  // The scene slows the step down in places; it gets a copy, the clock's own
  // dt stays as it was.
  double dt = state.demoClock.dt;
  state.scene->render(dt, state.renderTarget, state.engine, state.frameInfo);

  if (fadeOutRuns(state.demoClock.demoTime, state.ending) && fadeOutStep()) return FrameEnd::ShowEnded;
  if (state.settings.overlayEnabled) drawOverlay();
  return FrameEnd::Continue;
}

FrameEnd runIdlePass() {
  ShowState& state = show();
  const FrameEnd end = state.active ? renderFrame() : FrameEnd::Continue;
  if (end == FrameEnd::ShowEnded) return end;
  if (state.keys[platform::keyIndex(platform::Key::Escape)]) {
    state.endRequested = true;
    state.ending = true;
  }
  return end;
}

void closeSound() {
  if (show().settings.soundEnabled) sound::close();
  show().music = nullptr;
}

void reportFirstFrameIfAsked() {
  ShowState& state = show();
  if (state.firstFrameReported || state.framesDrawn == 0 || !runReportAsked()) return;
  state.firstFrameReported = true;
  std::fprintf(stderr, "zentrova: first frame shown, demo time %.6f\n", state.demoClock.demoTime);
  const std::string why = !state.settings.vsync            ? " (--no-vsync)"
                          : state.swapSyncRefusal.empty() ? ""
                                                          : " (" + state.swapSyncRefusal + ")";
  std::fprintf(stderr, "zentrova: vsync %s%s; multisampling %s\n", platform::swapSyncName(state.swapSync),
               why.c_str(),
               state.samples > 0 ? (std::to_string(state.samples) + " samples a pixel").c_str() : "off");
}

void reportScreenIfAsked() {
  ShowState& state = show();
  const PixelRect& picture = state.view.placed;
  const platform::Size drawable = state.view.drawable;
  const platform::WindowMode windowMode = platform::windowMode(state.window);
  if (state.framesDrawn == 0 || !runReportAsked() ||
      (picture == state.reportedPicture && drawable.width == state.reportedDrawable.width &&
       drawable.height == state.reportedDrawable.height && windowMode == state.reportedMode))
    return;
  state.reportedPicture = picture;
  state.reportedDrawable = drawable;
  state.reportedMode = windowMode;
  const char* mode = platform::windowModeName(windowMode);
  std::fprintf(stderr, "zentrova: screen: %s, drawable %dx%d, picture %dx%d at %d,%d, demo time %.6f, step %.6f\n",
               mode, drawable.width, drawable.height, picture.width, picture.height, picture.x, picture.y,
               state.demoClock.demoTime, state.demoClock.dt);
}

void reportRunIfAsked() {
  ShowState& state = show();
  if (!runReportAsked()) return;
  std::fprintf(stderr, "zentrova: renderer %s\n", gfx::rendererName(state.settings.renderer));
  std::fprintf(stderr, "zentrova: %lld frames drawn, demo time %.6f, fade start %.6f, last step %.6f\n",
               state.framesDrawn, state.demoClock.demoTime, state.fadeStart, state.demoClock.dt);
  if (state.musicOffset.frames > 0)
    std::fprintf(stderr, "zentrova: music lock: %s\n", describeMusicOffset(state.musicOffset).c_str());
}

}  // namespace app
