#include "app/web_show.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/show_end.h"
#include "app/show_start.h"
#include "app/fixed_step.h"
#include "app/gl_window.h"
#include "app/show_files.h"
#include "app/show_state.h"
#include "cli/command_line.h"
#include "gfx/draw.h"
#include "gfx/renderer_start.h"
#include "platform/counter.h"
#include "platform/events.h"
#include "platform/web/page.h"
#include "platform/web/web_audio.h"
#include "platform/window.h"

namespace app {

namespace {

// The still frame's canvas, the size zentrova-capture renders by default.
constexpr int kStillWidth = 800;
constexpr int kStillHeight = 600;
constexpr int64_t kStillFramesPerSecond = 60;
// Time spent stepping unseen frames per browser frame on the way to a still
// frame (at least one step each time): the page stays responsive.
constexpr double kSteppingSecondsPerCallback = 0.05;

enum class Stage {
  Idle,       // no show (before the first, after the end or an error)
  Preparing,  // the start-up runs on the next frame callback
  Playing,    // the show with music
  Stepping,   // on the way to a still frame
};

// The page's run, one record.
struct WebRun {
  Stage stage = Stage::Idle;
  bool still = false;       // a still frame (?at=T), no sound
  double stillTime = 0.0;   // its demo time, seconds
  int waitFrames = 0;       // frame callbacks left before the start-up (the page paints first)
  FixedStepCounter counter; // the still frame's virtual clock
  bool toldPlaying = false;
  std::vector<platform::Event> heldReleases;  // key releases held back to the next frame
};

WebRun run;

void failed(const std::string& words) {
  std::fprintf(stderr, "zentrova: %s\n", words.c_str());
  destroyWindow();
  closeSound();
  platform::stopFrameLoop();
  run.stage = Stage::Idle;
  platform::tellPage("error", words.c_str());
}

// The canvas with its WebGL 2 context, the view set for its size. False
// after telling the page why.
bool makeCanvas() {
  ShowState& state = show();
  platform::WindowSettings settings;
  settings.title = "Zentrova";
  settings.size = {kStillWidth, kStillHeight};
  settings.fullscreen = state.settings.fullscreen;
  settings.followPage = !run.still;
  settings.surface.keepFrame = run.still;
  settings.surface.profile = gfx::contextProfileFor(gfx::Renderer::Shader);
  if (!(state.window = platform::createWindow(settings))) {
    failed(std::string("The page has no canvas for the show: ") + platform::lastWindowError());
    return false;
  }
  if (!(state.glContext = platform::createGlContext(state.window)) ||
      !platform::makeGlCurrent(platform::windowSurface(state.window), state.glContext)) {
    failed(std::string("This browser cannot draw the show (") + platform::lastWindowError() +
           "). The show needs WebGL 2: a current Chrome, Edge, Firefox or Safari has it, unless it is "
           "switched off in the browser's settings or the browser does not trust the graphics driver.");
    return false;
  }
  std::string error;
  if (!gfx::startDrawing(gfx::Renderer::Shader, error)) {
    failed("This browser cannot draw the show: its WebGL 2 refuses the show's shader (" + error + ").");
    return false;
  }
  state.settings.renderer = gfx::Renderer::Shader;
  const platform::Size size = platform::drawableSize(state.window);
  state.frameInfo.windowTopLeft = Vector(0.0, 0.0, 0.0, 1);
  state.frameInfo.windowBottomRight = Vector(size.width, size.height, 0.0, 1);
  state.view.drawable = size;
  resizeView(size.width, size.height);
  return true;
}

// The start-up: files, canvas, then the player's own start-up (scene,
// music, clock), or for a still frame the scene on a virtual clock without
// sound.
void startUp() {
  std::string error;
  if (!checkShowFiles("the page's folder", error)) return failed("The show cannot start: " + error);
  // The page has let the viewer's click start its audio context; should the
  // browser still hold sound back, that is said in the page's words.
  if (show().settings.soundEnabled && !platform::webAudioRuns(error))
    return failed("The show cannot play its music: " + error + ".");
  if (!makeCanvas()) return;

  StartSteps steps;
  steps.hideCursor = !run.still;
  steps.openFrameLog = false;
  run.counter = FixedStepCounter{};
  run.counter.framesPerSecond = kStillFramesPerSecond;
  const CounterSource counter = run.still ? fixedStepSource(run.counter) : platformCounter();
  if (!startShowSteps(steps, counter, showMusicSource(), error)) return failed("The show cannot start: " + error);
  run.stage = run.still ? Stage::Stepping : Stage::Playing;
}

// Window events, through the player's own event handler (keys, minimise
// and restore, the view following the canvas's size). A key pressed and
// released between two frames (frames on a slow renderer are long) is held
// for one frame: its release waits for the next.
void handleEvents() {
  std::vector<platform::Event> released;
  released.swap(run.heldReleases);
  for (const platform::Event& event : released) windowProcedure(event);
  std::vector<platform::Key> pressed;
  platform::Event event;
  while (platform::pollEvent(event)) {
    if (event.type == platform::EventType::KeyDown) pressed.push_back(event.key);
    if (event.type == platform::EventType::KeyUp &&
        std::find(pressed.begin(), pressed.end(), event.key) != pressed.end()) {
      run.heldReleases.push_back(event);
      continue;
    }
    windowProcedure(event);
  }
}

void endShow() {
  closeSound();
  destroyWindow();
  platform::stopFrameLoop();
  run.stage = Stage::Idle;
  platform::tellPage("ended");
}

void playFrame() {
  handleEvents();
  if (runIdlePass() == FrameEnd::ShowEnded && !restartIfLooping()) return endShow();
  swapWindowBuffers();
  if (!run.toldPlaying && show().framesDrawn > 0) {
    run.toldPlaying = true;
    platform::tellPage("playing");
  }
}

void stepTowardsStill() {
  const int64_t last = firstFrameAtOrAfter(run.stillTime, run.counter.framesPerSecond) - 1;
  const int64_t until = platform::performanceCounter() +
                        static_cast<int64_t>(kSteppingSecondsPerCallback * platform::performanceFrequency());
  do {
    if (run.counter.frames < last) stepFixedFrame(run.counter, true);
  } while (run.counter.frames < last && platform::performanceCounter() < until);
  if (run.counter.frames < last) return;
  stepFixedFrame(run.counter, false);
  platform::stopFrameLoop();
  run.stage = Stage::Idle;
  char detail[32];
  std::snprintf(detail, sizeof detail, "%.6f", show().demoClock.demoTime);
  platform::tellPage("frame-ready", detail);
}

void frame(void*) {
  switch (run.stage) {
    case Stage::Preparing:
      if (run.waitFrames-- > 0) return;
      startUp();
      return;
    case Stage::Playing:
      return playFrame();
    case Stage::Stepping:
      return stepTowardsStill();
    case Stage::Idle:
      platform::stopFrameLoop();
      return;
  }
}

void begin(bool still, bool fullscreen) {
  // A still frame keeps its canvas and context for the page to read; the
  // next run starts without them.
  destroyWindow();
  newShowState();
  ShowState& state = show();
  state.settings.fullscreen = fullscreen;
  if (still) state.settings.soundEnabled = false;
  run.still = still;
  run.toldPlaying = false;
  run.heldReleases.clear();
  run.stage = Stage::Preparing;
  run.waitFrames = 1;
  platform::tellPage("preparing");
  platform::startFrameLoop(frame, nullptr);
}

}  // namespace

void startWebShow(bool fullscreen) {
  if (run.stage != Stage::Idle) return;
  begin(false, fullscreen);
}

void renderWebFrameAt(const std::string& atText) {
  if (run.stage != Stage::Idle) return;
  double seconds = 0.0;
  if (!cli::parseDecimal(atText, 0.0, kShowEnd, seconds)) {
    char range[64];
    std::snprintf(range, sizeof range, "give seconds of the show from 0 to %g", kShowEnd);
    platform::tellPage("error", ("?at=" + atText + " is not a moment of the show: " + range + ".").c_str());
    return;
  }
  run.stillTime = seconds;
  begin(true, false);
}

void requestWebShowEnd() {
  if (run.stage == Stage::Playing) show().keys[platform::keyIndex(platform::Key::Escape)] = true;
}

double webDemoTime() { return show().demoClock.demoTime; }
long long webFramesDrawn() { return show().framesDrawn; }

}  // namespace app
