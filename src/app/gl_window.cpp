#include "app/gl_window.h"

#include <cstdio>
#include <string>

#include "app/player_options.h"
#include "app/run_report.h"
#include "app/show_state.h"
#include "gfx/renderer_start.h"
#include "app/show_failure.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace app {

namespace {

// The window's projection: near plane a single-precision constant.
constexpr float kNearPlane = 0.1f;
constexpr double kFarPlane = 100.0;

// A failure after the window system started: the window (and a fullscreen
// display mode) goes first, so that the box is not hidden behind it.
bool windowFailed(const char* text, ShowFailure& failure) {
  const std::string reason = platform::lastWindowError();
  destroyWindow();
  failure = windowFailure(text, platform::MessageBoxIcon::Exclamation, reason);
  return false;
}

void shutdownError(const char* text) {
  ShowFailure failure;
  failure.message = std::string("SHUTDOWN ERROR: ") + text + " " + platform::lastWindowError();
  failure.boxText = text;
  failure.caption = "SHUTDOWN ERROR";
  failure.icon = platform::MessageBoxIcon::Information;
  reportFailure(failure);
}

int cornerWidth() {
  return static_cast<int>(show().frameInfo.windowBottomRight.x - show().frameInfo.windowTopLeft.x);
}
int cornerHeight() {
  return static_cast<int>(show().frameInfo.windowBottomRight.y - show().frameInfo.windowTopLeft.y);
}

}  // namespace

bool startDrawingLayer(gfx::Renderer wanted, const gfx::MakeGlContext& makeContext, gfx::Renderer& started,
                       std::string& error) {
  std::string note;
  if (!gfx::startDrawingWithFallback(wanted, makeContext, started, note, error)) return false;
  if (!note.empty()) std::fprintf(stderr, "zentrova: %s\n", note.c_str());
  return true;
}

bool createWindow(const char* title, int width, int height, int bits, bool fullscreenRequest,
                  ShowFailure& failure) {
  ShowState& state = show();
  bool& fullscreen = state.settings.fullscreen;
  fullscreen = fullscreenRequest;

  if (!platform::startWindowSystem()) {
    failure = windowFailure("Failed To Register The Window Class.", platform::MessageBoxIcon::Exclamation,
                            platform::lastWindowError());
    return false;
  }

  if (fullscreen && !platform::hasDisplayMode({width, height}, bits)) {
    const auto answer = platform::showMessageBox(
        "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode "
        "Instead?",
        "Vyq GL ;-)", platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Exclamation);
    if (answer == platform::MessageBoxAnswer::Yes) {
      fullscreen = false;
    } else {
      failure = windowFailure("Program Will Now Close.", platform::MessageBoxIcon::Stop,
                              platform::lastWindowError());
      return false;
    }
  }

  // Fullscreen: no frame, the display in the mode. Desktop fullscreen: no
  // frame, over the whole screen as it is. Windowed: a title bar, resizable.
  // Either way kept out of the taskbar; the surface is double-buffered RGBA
  // of `bits` with a 24-bit depth and an 8-bit stencil buffer, multisampled
  // when asked.
  const bool desktop = state.settings.desktopFullscreen;
  platform::WindowSettings settings;
  settings.title = title;
  settings.size = {width, height};
  settings.fullscreen = fullscreen;
  settings.desktopFullscreen = desktop;
  settings.framed = !fullscreen;
  settings.resizable = !fullscreen;
  settings.minimumSize = {kMinWindowWidth, kMinWindowHeight};  // as small as --window-size allows
  settings.inTaskbar = false;
  settings.surface.colourBits = bits;
  settings.surface.multisamples = state.settings.multisamples;
  settings.surface.profile = gfx::contextProfileFor(state.settings.renderer);
  if (!(state.window = platform::createWindow(settings))) return windowFailed("Window Creation Error.", failure);
  // The context the renderer needs; a compatibility one for the classic
  // renderer when the shader renderer cannot run.
  const char* contextFailure = nullptr;
  const auto makeContext = [&state, &contextFailure](platform::GlProfile profile, std::string& why) {
    if (state.glContext) platform::deleteGlContext(state.glContext);
    if (!(state.glContext = platform::createGlContext(state.window, profile))) {
      contextFailure = "Can't Create A GL Rendering Context.";
    } else if (!platform::makeGlCurrent(platform::windowSurface(state.window), state.glContext)) {
      contextFailure = "Can't Activate The GL Rendering Context.";
    } else {
      contextFailure = nullptr;
      return true;
    }
    why = platform::lastWindowError();
    return false;
  };
  std::string error;
  if (!startDrawingLayer(state.settings.renderer, makeContext, state.settings.renderer, error)) {
    return windowFailed(contextFailure ? contextFailure : "Can't Create A GL Rendering Context.", failure);
  }
  state.swapSync = platform::setSwapSync(state.settings.vsync);
  if (state.settings.vsync && state.swapSync == platform::SwapSync::Off) {
    state.swapSyncRefusal = platform::lastWindowError();
  }
  state.samples = platform::surfaceSamples();
  if (state.samples < state.settings.multisamples) {
    std::fprintf(stderr, "zentrova: --msaa %d: the driver gave %s\n", state.settings.multisamples,
                 multisamplingText(state.samples, "no multisampling").c_str());
  }

  platform::showAndFocus(state.window);

  // Topmost at the top-left corner with the corners' outer size: (0, 0) and
  // 800 x 600 in both modes with the entry point's corners. Desktop
  // fullscreen keeps the whole screen.
  if (!desktop) {
    platform::placeOnTop(state.window, static_cast<int>(state.frameInfo.windowTopLeft.x),
                         static_cast<int>(state.frameInfo.windowTopLeft.y), {cornerWidth(), cornerHeight()});
  }
  state.view.drawable = platform::drawableSize(state.window);
  resizeView(cornerWidth(), cornerHeight());
  return true;
}

void destroyWindow() {
  ShowState& state = show();
  if (state.settings.frameLogEnabled) state.engine.writeFrameLog();

  // Whatever fullscreen the window holds now (Alt+Return may have changed it).
  platform::leaveFullscreen(state.window);

  if (state.glContext) {
    gfx::stopDrawing();
    if (!platform::makeGlCurrent(nullptr, nullptr)) shutdownError("Release Of DC And RC Failed.");
    platform::deleteGlContext(state.glContext);
    state.glContext = nullptr;
  }
  platform::destroyWindow(state.window);
  state.window = nullptr;
}

void swapWindowBuffers() {
  gfx::endFrame();
  platform::swapBuffers(show().window);
}

void resizeView(int width, int height) {
  if (height == 0) height = 1;
  placePicture(show().view);
  loadWindowProjection(static_cast<double>(width) / static_cast<double>(height));
}

void loadWindowProjection(double aspect) {
  gfx::loadPerspectiveView(45.0, aspect, kNearPlane, kFarPlane);
}

void toggleDesktopFullscreen() {
  ShowState& state = show();
  // Any fullscreen (desktop, or the question's display mode) becomes a window.
  const bool toDesktop = platform::windowMode(state.window) == platform::WindowMode::Window;
  if (!platform::setDesktopFullscreen(state.window, toDesktop, true)) {
    std::fprintf(stderr, "zentrova: Alt+Return: %s\n", platform::lastWindowError());
    return;
  }
  // The size-change event follows; the drawable may already be known.
  state.view.drawable = platform::drawableSize(state.window);
}

void setInitialGraphicsState() {
  gfx::smoothShading();
  gfx::clearColour(0.0f, 0.0f, 0.0f, 0.5f);
  gfx::clearDepth(1.0);
  gfx::enable(gfx::Capability::DepthTest);
  gfx::depthFunc(gfx::DepthFunc::LessEqual);
  gfx::nicestPerspective();
}

EventResult windowProcedure(const platform::Event& event) {
  using platform::EventType;
  switch (event.type) {
    case EventType::FocusGained:
      platform::allowScreenSaver(false);  // no screen saver, no monitor power-down
      show().active = !event.minimised;
      break;
    case EventType::FocusLost:
      platform::allowScreenSaver(true);
      show().active = !event.minimised;
      break;
    case EventType::Minimised:
    case EventType::Restored:
      show().active = !event.minimised;
      break;
    case EventType::CloseRequested:
      return EventResult::Quit;
    case EventType::KeyDown:
      show().keys[platform::keyIndex(event.key)] = true;
      if (event.key == platform::Key::Return && event.withAlt && !event.repeated) toggleDesktopFullscreen();
      break;
    case EventType::KeyUp:
      show().keys[platform::keyIndex(event.key)] = false;
      break;
    case EventType::Resized:
      if (event.drawable.width > 0 && event.drawable.height > 0) show().view.drawable = event.drawable;
      resizeView(event.size.width, event.size.height);
      break;
  }
  return EventResult::Handled;
}

}  // namespace app
