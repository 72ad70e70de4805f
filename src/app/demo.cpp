#include "app/demo.h"

#include "gfx/draw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/fixed_step.h"
#include "app/gl_window.h"
#include "app/show_state.h"
#include "platform/message_box.h"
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

// Demo time against the heard music over the steady part of the show (after
// the first two seconds, before the fade), for the run report.
MusicOffsetStats musicOffset;

// A sound layer that cannot start: the reason and the way out on stderr and
// in a box, then status 1. The window goes first so that the box is not
// hidden behind a fullscreen window.
[[noreturn]] void failSoundStart() {
  const std::string reason = sound::lastError();
  const char* const wayOut = "To play without sound, start the player with --no-sound, or set "
                             "SDL_AUDIODRIVER=dummy to keep the pictures in step with silent music.";
  std::fprintf(stderr, "zentrova: cannot start the sound: %s\nzentrova: %s\n", reason.c_str(), wayOut);
  destroyWindow();
  const std::string text = "Problem initializing the sound: " + reason + "\n\n" + wayOut +
                           "\n\nProgram will now exit.";
  platform::showMessageBox(text.c_str(), "SOUND ERROR", platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Information);
  std::exit(1);
}

// The music, once loaded; it lives until the sound layer closes.
sound::Music* loadedMusic = nullptr;

// Starts the sound layer and plays the music once from demo time `from`.
// False with `error` naming the file and the reason when the music cannot be
// loaded (the layer is closed again).
bool startMusic(double from, std::string& error) {
  if (!sound::open(44100)) failSoundStart();
  loadedMusic = sound::load(kMusicFile);
  if (!loadedMusic) {
    error = std::string("cannot play the music: ") + sound::lastError();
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
  if (state.settings.soundEnabled && loadedMusic) {
    sound::setVolume(255);
    sound::play(loadedMusic);
  }
  state.demoClock.start();
  if (runReportAsked()) std::fprintf(stderr, "zentrova: show restarted\n");
}

// A start-up that cannot go on: the reason on stderr and, where a box can be
// shown, in a message box once the window (and a fullscreen display mode) is
// gone; then a failure status.
[[noreturn]] void failStartUp(const std::string& error) {
  std::fprintf(stderr, "zentrova: %s\n", error.c_str());
  destroyWindow();
  platform::showMessageBox(error.c_str(), "START-UP ERROR", platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Stop);
  std::exit(1);
}

void openFrameLogIfEnabled() {
  const ShowSettings& settings = show().settings;
  if (settings.frameLogEnabled) show().engine.openFrameLog(settings.frameLogFile.c_str(), kFrameLogSeconds);
}

}  // namespace

bool restartIfLooping() {
  if (!show().settings.loopShow || show().endRequested) return false;
  restartShow();
  return true;
}

void initDemo() {
  ShowState& state = show();
  std::string error;
  if (state.settings.startTime <= 0.0) {
    if (!startDemo(StartSteps{}, platformCounter(), showMusicSource(), error)) failStartUp(error);
    return;
  }
  // A late start: the show stepped to the start time at 1/60 s steps without
  // drawing (as a full run at that pace would get there), then the music
  // from there and the clock on from there.
  FixedStepCounter counter;
  StartSteps steps;
  steps.startMusic = false;
  steps.openFrameLog = false;
  if (!startDemo(steps, fixedStepSource(counter), MusicSource{}, error)) failStartUp(error);
  fastForward(counter, state.settings.startTime);
  if (state.settings.soundEnabled && !startMusic(state.demoClock.demoTime, error)) failStartUp(error);
  state.demoClock.timer.source = platformCounter();
  state.demoClock.music = showMusicSource();
  state.demoClock.resume();
  openFrameLogIfEnabled();
}

bool startDemo(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
               std::string& error) {
  ShowState& state = show();
  state.renderTarget.create();
  state.engine.textureBase = 0;
  // The currently bound texture is GL's default one at this point.
  gfx::linearFiltering();

  // The one scene: loads the ten textures and builds the ribbons, which may
  // take seconds, before the music starts. The show record owns it.
  state.scene = std::make_unique<Scene>();
  if (!state.scene->init(state.engine, error)) return false;

  if (steps.hideCursor) {
    platform::setCursorVisible(false);
  }

  if (state.settings.soundEnabled && steps.startMusic && !startMusic(0.0, error)) return false;

  state.demoClock.timer.source = counter;
  state.demoClock.music = music;
  state.demoClock.start();

  if (steps.openFrameLog) openFrameLogIfEnabled();
  return true;
}

FrameEnd renderFrame() {
  ShowState& state = show();
  ++state.framesDrawn;
  state.demoClock.advance();
  if (state.settings.frameLogEnabled)
    state.engine.recordFrame(1.0 / std::max(state.demoClock.dt, static_cast<double>(kMinFrameStep)),
                             state.demoClock.demoTime, 0);
  if (state.demoClock.demoTime > 2.0 && !state.ending && runReportAsked())
    addMusicOffset(musicOffset, state.demoClock.music, state.demoClock.demoTime, state.demoClock.dt);

  placePicture(state.view);  // a new drawable shows from this frame on
  gfx::clear(gfx::kClearColour | gfx::kClearDepth);
  gfx::loadIdentity();
  state.engine.textureBase = 0;
  // The scene slows the step down in places; it gets a copy, the clock's own
  // dt stays as it was.
  double dt = state.demoClock.dt;
  state.scene->render(dt, state.renderTarget, state.engine, state.frameInfo);

  if (state.demoClock.demoTime > kShowEnd) state.ending = true;
  if (state.ending && fadeOutStep()) return FrameEnd::ShowEnded;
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
  loadedMusic = nullptr;
}

void reportFirstFrameIfAsked() {
  static bool reported = false;
  if (reported || show().framesDrawn == 0 || !runReportAsked()) return;
  reported = true;
  const ShowState& state = show();
  std::fprintf(stderr, "zentrova: first frame shown, demo time %.6f\n", state.demoClock.demoTime);
  const std::string why = !state.settings.vsync            ? " (--no-vsync)"
                          : state.swapSyncRefusal.empty() ? ""
                                                          : " (" + state.swapSyncRefusal + ")";
  std::fprintf(stderr, "zentrova: vsync %s%s; multisampling %s\n", platform::swapSyncName(state.swapSync),
               why.c_str(),
               state.samples > 0 ? (std::to_string(state.samples) + " samples a pixel").c_str() : "off");
}

void reportScreenIfAsked() {
  static PixelRect reportedPicture;
  static platform::Size reportedDrawable;
  static platform::WindowMode reportedMode = platform::WindowMode::Window;
  const ShowState& state = show();
  const PixelRect& picture = state.view.placed;
  const platform::Size drawable = state.view.drawable;
  const platform::WindowMode windowMode = platform::windowMode(state.window);
  if (state.framesDrawn == 0 || !runReportAsked() ||
      (picture == reportedPicture && drawable.width == reportedDrawable.width &&
       drawable.height == reportedDrawable.height && windowMode == reportedMode))
    return;
  reportedPicture = picture;
  reportedDrawable = drawable;
  reportedMode = windowMode;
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
  if (musicOffset.frames > 0)
    std::fprintf(stderr, "zentrova: music lock: %s\n", describeMusicOffset(musicOffset).c_str());
}

}  // namespace app
