#include "app/demo.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/build_settings.h"
#include "app/gl_window.h"
#include "app/show_state.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "scene/scene.h"

namespace app {

void (*endShow)() = closeSoundAndExit;

MusicSource showMusicSource() {
  // The music lock: the sound layer's channel 0 when soundEnabled
  // (FSOUND_GetCurrentPosition(0), FSOUND_GetFrequency(0)); set here once the
  // music is started in startDemo.
  return MusicSource{};
}

namespace {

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

}  // namespace

void initDemo() {
  std::string error;
  if (!startDemo(StartSteps{}, platformCounter(), showMusicSource(), error)) failStartUp(error);
}

bool startDemo(const StartSteps& steps, const CounterSource& counter, const MusicSource& music,
               std::string& error) {
  renderTarget.create();
  engine.textureBase = 0;
  // The currently bound texture is GL's default one at this point.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

  // The one scene: loads the ten textures and builds the ribbons, which may
  // take seconds, before the music starts. The player makes it once and never
  // frees it; a headless start-up run again replaces the previous one.
  delete scene;
  scene = new Scene();
  if (!scene->init(engine, error)) return false;

  if (steps.hideCursor) {
    while (platform::showCursor(false) >= 0) {
    }
    platform::showCursor(false);
  }

  // With soundEnabled and steps.startMusic the music starts here.

  demoClock.timer.source = counter;
  demoClock.music = music;
  demoClock.start();

  // With frameLogEnabled the frame-time log opens here.
  return true;
}

bool renderFrame() {
  ++framesDrawn;
  demoClock.advance();
  // With frameLogEnabled a frame sample is recorded here.

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  engine.textureBase = 0;
  // The scene slows the step down in places; it gets a copy, the clock's own
  // dt stays as it was.
  double dt = demoClock.dt;
  scene->render(dt, renderTarget, engine, frameInfo);

  if (demoClock.demoTime > kShowEnd) ending = true;
  if (ending && fadeOutStep()) return true;
  if (overlayEnabled) drawOverlay();
  return true;
}

void runIdlePass() {
  bool frameOk = true;
  if (active) frameOk = renderFrame();
  if ((!frameOk || keys[platform::kKeyEscape]) && !ending) ending = true;
}

void closeSoundAndExit() {
  // With soundEnabled the sound layer is closed here, before the window goes.
  destroyWindow();
  reportRunIfAsked();
  std::exit(0);
}

void reportRunIfAsked() {
  const char* ask = std::getenv("ZENTROVA_REPORT_RUN");
  if (!ask || !*ask || std::strcmp(ask, "0") == 0) return;
  std::fprintf(stderr, "zentrova: %lld frames drawn, demo time %.6f, fade start %.6f\n", framesDrawn,
               demoClock.demoTime, fadeStart);
}

}  // namespace app
