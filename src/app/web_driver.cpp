#include "app/web_driver.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/viewer_keys.h"
#include "cli/command_line.h"
#include "gfx/draw.h"
#include "gfx/renderer_start.h"
#include "platform/events.h"
#include "platform/gl_context.h"
#include "platform/web/page.h"
#include "platform/web/web_audio.h"
#include "platform/window.h"
#include "show/fixed_step.h"
#include "show/picture_view.h"
#include "show/show.h"
#include "show/show_end.h"
#include "show/show_files.h"

namespace app {

namespace {

// The still frame's canvas, the size zentrova-capture renders by default.
constexpr int kStillWidth = 800;
constexpr int kStillHeight = 600;

// The canvas and its context go; a still frame's are kept for the page to
// read until the next run starts.
void releaseCanvas(WebDriver& driver) {
  if (driver.glContext) {
    if (driver.show) show::dropGpuObjects(*driver.show, false);
    gfx::stopDrawing();
    platform::makeGlCurrent(nullptr, nullptr);
    platform::deleteGlContext(driver.glContext);
    driver.glContext = nullptr;
  }
  platform::destroyWindow(driver.window);
  driver.window = nullptr;
}

void endRun(WebDriver& driver, const char* event, const std::string& detail = "") {
  if (driver.show) show::stop(*driver.show);
  if (!driver.still) releaseCanvas(driver);
  platform::stopFrameLoop();
  driver.stage = WebStage::Idle;
  platform::tellPage(event, detail.c_str());
}

void failed(WebDriver& driver, const std::string& words) {
  std::fprintf(stderr, "zentrova: %s\n", words.c_str());
  driver.still = false;  // nothing to keep
  endRun(driver, "error", words);
}

// The canvas with its WebGL 2 context and the drawing layer, the show's
// view set for its size. False after telling the page why.
bool makeCanvas(WebDriver& driver, show::Show& show) {
  platform::WindowSettings settings;
  settings.title = "Zentrova";
  settings.size = {kStillWidth, kStillHeight};
  settings.fullscreen = driver.fullscreen;
  settings.followPage = !driver.still;
  settings.surface.keepFrame = driver.still;
  settings.surface.profile = gfx::contextProfileFor(gfx::Renderer::Shader);
  if (!(driver.window = platform::createWindow(settings))) {
    failed(driver, std::string("The page has no canvas for the show: ") + platform::lastWindowError());
    return false;
  }
  if (!(driver.glContext = platform::createGlContext(driver.window)) ||
      !platform::makeGlCurrent(platform::windowSurface(driver.window), driver.glContext)) {
    failed(driver, std::string("This browser cannot draw the show (") + platform::lastWindowError() +
           "). The show needs WebGL 2: a current Chrome, Edge, Firefox or Safari has it, unless it is "
           "switched off in the browser's settings or the browser does not trust the graphics driver.");
    return false;
  }
  std::string error;
  if (!gfx::startDrawing(gfx::Renderer::Shader, error)) {
    failed(driver, "This browser cannot draw the show: its WebGL 2 refuses the show's shader (" + error + ").");
    return false;
  }
  show.settings.renderer = gfx::Renderer::Shader;
  const platform::Size size = platform::drawableSize(driver.window);
  show.frameInfo.windowTopLeft = Vector(0.0, 0.0, 0.0, 1);
  show.frameInfo.windowBottomRight = Vector(size.width, size.height, 0.0, 1);
  show.view.drawable = size;
  show::resizeView(show.view, size.width, size.height);
  return true;
}

// The start: files, canvas, then the show's own start (scene, music, clock),
// or for a still frame the scene on a virtual clock without sound.
void startUp(WebDriver& driver) {
  std::string error;
  if (!show::checkShowFiles("the page's folder", error)) return failed(driver, "The show cannot start: " + error);
  show::Show& show = *driver.show;
  // The page has let the viewer's click start its audio context; should the
  // browser still hold sound back, that is said in the page's words.
  if (show.settings.soundEnabled && !platform::webAudioRuns(error))
    return failed(driver, "The show cannot play its music: " + error + ".");
  if (!makeCanvas(driver, show)) return;

  show::ShowClock clock;
  driver.counter = show::FixedStepCounter{};
  driver.counter.framesPerSecond = show.settings.stepRate;
  if (driver.still) clock.counter = show::fixedStepSource(driver.counter);
  if (!show::start(show, clock, error)) return failed(driver, "The show cannot start: " + error);
  if (!driver.still) platform::setCursorVisible(false);
  driver.stage = driver.still ? WebStage::Still : WebStage::Playing;
}

// Alt+Return: the canvas into or out of the browser's fullscreen; the
// picture follows the new size from the next frame.
void toggleFullscreen(WebDriver& driver, show::Show& show) {
  const bool toFullscreen = platform::windowMode(driver.window) == platform::WindowMode::Window;
  if (!platform::setDesktopFullscreen(driver.window, toFullscreen, true)) {
    std::fprintf(stderr, "zentrova: Alt+Return: %s\n", platform::lastWindowError());
    return;
  }
  show.view.drawable = platform::drawableSize(driver.window);
}

// The context is gone: the show's textures are forgotten, and the drawing
// layer is stopped now, while the browser ignores every call on the lost
// context (stopped later, its deletes would reach the restored context,
// which never had those objects).
void forgetPicture(WebDriver& driver, show::Show& show) {
  show::dropGpuObjects(show, true);
  gfx::stopDrawing();
  driver.pictureLost = true;
  platform::tellPage("picture-lost");
}

// The context is back, empty: the drawing layer and the show's textures are
// made again. The show's clock follows the music, so the next frame is the
// one the music has reached.
void remakePicture(WebDriver& driver, show::Show& show) {
  std::string error;
  if (!gfx::startDrawing(gfx::Renderer::Shader, error) || !show::remakeGpuObjects(show, error))
    return failed(driver, "The picture could not be made again after the browser gave it back: " + error);
  driver.pictureLost = false;
  platform::tellPage("picture-back");
}

// The browser may hold the audio context mid-show (another app takes the
// sound, a headset is pulled, a call): the picture holds with the music and
// plays on when the sound does.
void followSound(WebDriver& driver, show::Show& show) {
  if (!show.settings.soundEnabled) return;
  const bool running = platform::webAudioRunning();
  if (!running && !driver.soundHeld) {
    driver.soundHeld = true;
    driver.pausedForSound = !show.paused;
    if (driver.pausedForSound) show::pause(show);
    platform::tellPage("sound-held");
  } else if (running && driver.soundHeld) {
    driver.soundHeld = false;
    if (driver.pausedForSound) show::resume(show);
    driver.pausedForSound = false;
    platform::tellPage("sound-back");
  }
}

// The canvas's events: the page shown or hidden, its new size, and Escape
// (when the browser lets the page have it) asking for the end, Alt+Return.
void handleEvents(WebDriver& driver, show::Show& show) {
  platform::Event event;
  while (platform::pollEvent(event)) {
    switch (event.type) {
      case platform::EventType::Minimised:
      case platform::EventType::Restored:
      case platform::EventType::FocusGained:
      case platform::EventType::FocusLost:
        driver.active = !event.minimised;
        break;
      case platform::EventType::KeyDown:
        applyViewerKey(show, event);
        if (event.key == platform::Key::Escape) show::requestEnd(show);
        if (event.key == platform::Key::Return && event.withAlt && !event.repeated) toggleFullscreen(driver, show);
        break;
      case platform::EventType::Resized:
        if (event.drawable.width > 0 && event.drawable.height > 0) show.view.drawable = event.drawable;
        show::resizeView(show.view, event.size.width, event.size.height);
        break;
      case platform::EventType::GraphicsLost:
        if (!driver.pictureLost) forgetPicture(driver, show);
        break;
      case platform::EventType::GraphicsBack:
        if (driver.pictureLost) remakePicture(driver, show);
        if (driver.stage != WebStage::Playing) return;
        break;
      default:
        break;
    }
  }
}

void playFrame(WebDriver& driver) {
  show::Show& show = *driver.show;
  handleEvents(driver, show);
  if (driver.stage != WebStage::Playing) return;
  followSound(driver, show);
  if (!driver.active || driver.pictureLost) return;
  if (show::frame(show) == show::FrameEnd::ShowEnded && !show::restartIfLooping(show)) return endRun(driver, "ended");
  gfx::endFrame();
  if (!driver.toldPlaying && show.framesDrawn > 0) {
    driver.toldPlaying = true;
    platform::tellPage("playing");
  }
}

void drawStill(WebDriver& driver) {
  show::Show& show = *driver.show;
  show::seek(show, driver.stillTime);
  show::frame(show);
  gfx::endFrame();
  char detail[32];
  std::snprintf(detail, sizeof detail, "%.6f", show.demoClock.demoTime);
  endRun(driver, "frame-ready", detail);
}

void frame(void* user) {
  WebDriver& driver = *static_cast<WebDriver*>(user);
  switch (driver.stage) {
    case WebStage::Preparing:
      if (driver.waitFrames-- > 0) return;
      startUp(driver);
      return;
    case WebStage::Playing:
      return playFrame(driver);
    case WebStage::Still:
      return drawStill(driver);
    case WebStage::Idle:
      platform::stopFrameLoop();
      return;
  }
}

void begin(WebDriver& driver, bool still, bool fullscreen) {
  // A still frame keeps its canvas and context for the page to read; the
  // next run starts without them.
  releaseCanvas(driver);
  driver.show = std::make_unique<show::Show>();
  if (still) driver.show->settings.soundEnabled = false;
  if (!still) driver.show->settings.startTime = driver.startAt;
  driver.show->settings.frameLogEnabled = false;
  driver.still = still;
  driver.fullscreen = fullscreen;
  driver.toldPlaying = false;
  driver.active = true;
  driver.pictureLost = driver.soundHeld = driver.pausedForSound = false;
  driver.stage = WebStage::Preparing;
  driver.waitFrames = 1;
  platform::tellPage("preparing");
  platform::startFrameLoop(frame, &driver);
}

}  // namespace

void startWebShow(WebDriver& driver, bool fullscreen, double startAt) {
  if (driver.stage != WebStage::Idle) return;
  driver.startAt = startAt >= 0.0 && startAt < show::kShowEnd ? startAt : 0.0;
  begin(driver, false, fullscreen);
}

void renderWebFrameAt(WebDriver& driver, const std::string& atText) {
  if (driver.stage != WebStage::Idle) return;
  double seconds = 0.0;
  if (!cli::parseDecimal(atText, 0.0, show::kShowEnd, seconds)) {
    char range[64];
    std::snprintf(range, sizeof range, "give seconds of the show from 0 to %g", show::kShowEnd);
    platform::tellPage("error", ("?at=" + atText + " is not a moment of the show: " + range + ".").c_str());
    return;
  }
  driver.stillTime = seconds;
  begin(driver, true, false);
}

void setWebShowPaused(WebDriver& driver, bool paused) {
  if (driver.stage != WebStage::Playing) return;
  if (driver.soundHeld) {
    driver.pausedForSound = !paused;
    return;
  }
  if (paused) {
    show::pause(*driver.show);
  } else {
    show::resume(*driver.show);
  }
}

bool webShowPaused(const WebDriver& driver) {
  if (driver.stage != WebStage::Playing) return false;
  return driver.soundHeld ? !driver.pausedForSound : driver.show->paused;
}

void seekWebShow(WebDriver& driver, double seconds) {
  if (driver.stage == WebStage::Playing) show::seek(*driver.show, seconds < 0.0 ? 0.0 : seconds);
}

double webMusicAtFrame(const WebDriver& driver) { return driver.show ? driver.show->musicAtLastStep : -1.0; }

double webFrameStep(const WebDriver& driver) { return driver.show ? driver.show->demoClock.dt : 0.0; }

double webShowLength() { return show::showLengthAt(show::ShowSettings{}.stepRate); }

void requestWebShowEnd(WebDriver& driver) {
  if (driver.stage == WebStage::Playing) show::requestEnd(*driver.show);
}

double webDemoTime(const WebDriver& driver) { return driver.show ? driver.show->demoClock.demoTime : 0.0; }
long long webFramesDrawn(const WebDriver& driver) { return driver.show ? driver.show->framesDrawn : 0; }

}  // namespace app
