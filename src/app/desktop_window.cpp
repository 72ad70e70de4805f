#include "app/desktop_window.h"

#include <cstdio>
#include <string>

#include "app/drawing_start.h"
#include "app/player_options.h"
#include "app/show_failure.h"
#include "gfx/draw.h"
#include "gfx/renderer_start.h"
#include "platform/message_box.h"
#include "show/picture_view.h"

namespace app {

namespace {

// A failure after the window system started: the window (and a fullscreen
// display mode) goes first, so that the box is not hidden behind it.
bool windowFailed(DesktopWindow& window, const char* text, ShowFailure& failure) {
  const std::string reason = platform::lastWindowError();
  destroyWindow(window);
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

int cornerWidth(const FrameInfo& corners) {
  return static_cast<int>(corners.windowBottomRight.x - corners.windowTopLeft.x);
}
int cornerHeight(const FrameInfo& corners) {
  return static_cast<int>(corners.windowBottomRight.y - corners.windowTopLeft.y);
}

}  // namespace

bool createWindow(DesktopWindow& window, show::Show& show, const char* title, int width, int height, int bits,
                  bool fullscreenRequest, ShowFailure& failure) {
  show::ShowSettings& options = show.settings;
  bool& fullscreen = options.fullscreen;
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
  const bool desktop = options.desktopFullscreen;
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
  settings.surface.multisamples = options.multisamples;
  settings.surface.profile = gfx::contextProfileFor(options.renderer);
  if (!(window.window = platform::createWindow(settings)))
    return windowFailed(window, "Window Creation Error.", failure);
  // The context the renderer needs; a compatibility one for the classic
  // renderer when the shader renderer cannot run.
  const char* contextFailure = nullptr;
  const auto makeContext = [&window, &contextFailure](platform::GlProfile profile, std::string& why) {
    if (window.glContext) platform::deleteGlContext(window.glContext);
    if (!(window.glContext = platform::createGlContext(window.window, profile))) {
      contextFailure = "Can't Create A GL Rendering Context.";
    } else if (!platform::makeGlCurrent(platform::windowSurface(window.window), window.glContext)) {
      contextFailure = "Can't Activate The GL Rendering Context.";
    } else {
      contextFailure = nullptr;
      return true;
    }
    why = platform::lastWindowError();
    return false;
  };
  std::string error;
  if (!startDrawingLayer(options.renderer, makeContext, options.renderer, error)) {
    return windowFailed(window, contextFailure ? contextFailure : "Can't Create A GL Rendering Context.", failure);
  }
  show::SurfaceFacts& surface = window.surface;
  surface.swapSync = platform::setSwapSync(options.vsync);
  if (options.vsync && surface.swapSync == platform::SwapSync::Off) {
    surface.swapSyncRefusal = platform::lastWindowError();
  }
  surface.samples = platform::surfaceSamples();
  if (surface.samples < options.multisamples) {
    std::fprintf(stderr, "zentrova: --msaa %d: the driver gave %s\n", options.multisamples,
                 show::multisamplingText(surface.samples, "no multisampling").c_str());
  }

  platform::showAndFocus(window.window);

  // Topmost at the top-left corner with the corners' outer size: (0, 0) and
  // 800 x 600 in both modes with the entry point's corners. Desktop
  // fullscreen keeps the whole screen.
  const FrameInfo& corners = show.frameInfo;
  if (!desktop) {
    platform::placeOnTop(window.window, static_cast<int>(corners.windowTopLeft.x),
                         static_cast<int>(corners.windowTopLeft.y), {cornerWidth(corners), cornerHeight(corners)});
  }
  show.view.drawable = platform::drawableSize(window.window);
  show::resizeView(show.view, cornerWidth(corners), cornerHeight(corners));
  return true;
}

void destroyWindow(DesktopWindow& window) {
  // Whatever fullscreen the window holds now (Alt+Return may have changed it).
  platform::leaveFullscreen(window.window);

  if (window.glContext) {
    gfx::stopDrawing();
    if (!platform::makeGlCurrent(nullptr, nullptr)) shutdownError("Release Of DC And RC Failed.");
    platform::deleteGlContext(window.glContext);
    window.glContext = nullptr;
  }
  platform::destroyWindow(window.window);
  window.window = nullptr;
}

void presentFrame(DesktopWindow& window) {
  gfx::endFrame();
  platform::swapBuffers(window.window);
}

void toggleDesktopFullscreen(DesktopWindow& window, show::PictureView& view) {
  // Any fullscreen (desktop, or the question's display mode) becomes a window.
  const bool toDesktop = platform::windowMode(window.window) == platform::WindowMode::Window;
  if (!platform::setDesktopFullscreen(window.window, toDesktop, true)) {
    std::fprintf(stderr, "zentrova: Alt+Return: %s\n", platform::lastWindowError());
    return;
  }
  // The size-change event follows; the drawable may already be known.
  view.drawable = platform::drawableSize(window.window);
}

}  // namespace app
