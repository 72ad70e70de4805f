#include "app/show_start.h"

#include <cstdio>
#include <string>

#include "app/fixed_step.h"
#include "app/gl_window.h"
#include "app/show_failure.h"
#include "app/show_state.h"
#include "gfx/draw.h"
#include "platform/window.h"
#include "scene/scene.h"
#include "timing/music_lock.h"
#include "timing/sound.h"

namespace app {

const char* const kMusicFile = "music/Halvo___Merivane.ogg";

MusicSource showMusicSource() {
  // The music lock: the heard position and the rate of the playing music
  // with sound.
  return show().settings.soundEnabled ? heardMusicSource() : MusicSource{};
}

namespace {

constexpr double kFrameLogSeconds = 350.0;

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
  if (loadedMusic && *sound::damage(loadedMusic)) {
    std::fprintf(stderr, "zentrova: %s: %s\n", kMusicFile, sound::damage(loadedMusic));
  }
  if (!loadedMusic || !sound::play(loadedMusic, from)) {
    failure = startUpFailure(std::string("cannot play the music: ") + sound::lastError());
    loadedMusic = nullptr;
    sound::close();
    return false;
  }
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
    if (!sound::play(state.music)) std::fprintf(stderr, "zentrova: cannot play the music again: %s\n", sound::lastError());
  }
  state.demoClock.start();
  if (state.settings.reportRun) std::fprintf(stderr, "zentrova: show restarted\n");
}

void openFrameLogIfEnabled() {
  const ShowSettings& settings = show().settings;
  if (settings.frameLogEnabled) show().engine.openFrameLog(settings.frameLogFile.c_str(), kFrameLogSeconds);
}

// The start-up with a choice of steps and of the clock's sources; see
// startShowSteps.
bool startWithSteps(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
                    ShowFailure& failure) {
  ShowState& state = show();
  setInitialGraphicsState();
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
  if (state.settings.startTime <= 0.0) {
    return startWithSteps(StartSteps{}, platformCounter(), showMusicSource(), failure);
  }
  // A late start: the show stepped to the start time at 1/60 s steps without
  // drawing (as a full run at that pace would get there), then the music
  // from there and the clock on from there.
  FixedStepCounter counter;
  StartSteps steps;
  steps.startMusic = false;
  steps.openFrameLog = false;
  if (!startWithSteps(steps, fixedStepSource(counter), MusicSource{}, failure)) return false;
  fastForward(counter, state.settings.startTime);
  if (state.settings.soundEnabled && !startMusic(state.demoClock.demoTime, failure)) return false;
  state.demoClock.timer.source = platformCounter();
  state.demoClock.music = showMusicSource();
  state.demoClock.resume();
  openFrameLogIfEnabled();
  return true;
}

bool startShowSteps(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
                    std::string& error) {
  ShowFailure failure;
  if (startWithSteps(steps, counter, music, failure)) return true;
  error = failure.message;
  return false;
}

void closeSound() {
  if (show().settings.soundEnabled) sound::close();
  show().music = nullptr;
}

}  // namespace app
