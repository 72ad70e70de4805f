// The window on the web: the page's canvas with a WebGL 2 context.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "platform/gl_context.h"
#include "platform/web/page_state.h"
#include "platform/window.h"

namespace platform {

PageState& pageState() {
  static PageState state;
  return state;
}

namespace {

void fail(const std::string& what) { pageState().error = what; }

std::string webglError(const char* step, EMSCRIPTEN_RESULT result) {
  return std::string(step) + " (the browser's result " + std::to_string(result) + ")";
}

}  // namespace

bool startWindowSystem() { return true; }

// The browser picks the display mode; the canvas fills the screen in any.
bool hasDisplayMode(Size, int) { return true; }

bool fitCanvasToPage(Window& window) {
  double cssWidth = 0.0, cssHeight = 0.0;
  if (emscripten_get_element_css_size(kCanvasSelector, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  const double ratio = emscripten_get_device_pixel_ratio();
  int width = static_cast<int>(std::lround(cssWidth * ratio));
  if (width < 4) width = 4;
  const Size size{width, static_cast<int>(std::lround(width * 3.0 / 4.0))};
  if (size.width == window.size.width && size.height == window.size.height) return false;
  window.size = size;
  emscripten_set_canvas_element_size(kCanvasSelector, size.width, size.height);
  return true;
}

Window* createWindow(const WindowSettings& settings) {
  PageState& page = pageState();
  if (page.window) {
    fail("the page has one canvas, and it is in use");
    return nullptr;
  }
  auto* window = new Window;
  window->followPage = settings.followPage;
  window->keepFrame = settings.surface.keepFrame;
  window->multisamples = settings.surface.multisamples;
  window->size = settings.size;
  if (window->followPage) {
    window->size = {};
    fitCanvasToPage(*window);
  } else {
    emscripten_set_canvas_element_size(kCanvasSelector, settings.size.width, settings.size.height);
  }
  page.window = window;
  listenToPage(window);
  return window;
}

void destroyWindow(Window* window) {
  if (!window) return;
  PageState& page = pageState();
  if (page.window == window) {
    stopListening();
    page.window = nullptr;
  }
  if (page.current == window) page.current = nullptr;
  if (window->context) emscripten_webgl_destroy_context(window->context);
  delete window;
}

Size drawableSize(Window* window) { return window ? window->size : Size{}; }

// The canvas's box (its parent element) fills the screen: the browser's own
// fullscreen, at the display's mode. Allowed only shortly after a gesture of
// the viewer (a click, a key other than Escape). Leaving it is marked as the
// program's own doing, so that the page does not take it for the viewer's
// Escape (web/page.js).
bool setDesktopFullscreen(Window* window, bool on, bool) {
  if (!window) return true;
  const int asked = EM_ASM_INT({
    var canvas = document.querySelector(UTF8ToString($0));
    if (!canvas) return 0;
    if ($1) {
      if (!document.fullscreenElement) canvas.parentElement.requestFullscreen().catch(function () {});
    } else if (document.fullscreenElement) {
      if (Module.page) Module.page.programLeavesFullscreen = true;
      document.exitFullscreen().catch(function () {});
    }
    return 1;
  }, kCanvasSelector, on ? 1 : 0);
  if (!asked) {
    fail("the page has no canvas");
    return false;
  }
  return true;
}

// The browser's own answer: a request it refuses (or has not granted yet)
// leaves the page as it was.
WindowMode windowMode(const Window* window) {
  EmscriptenFullscreenChangeEvent status;
  const bool fullscreen = window && emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
                          status.isFullscreen;
  return fullscreen ? WindowMode::Desktop : WindowMode::Window;
}

bool leaveFullscreen(Window*) {
  EmscriptenFullscreenChangeEvent status;
  if (emscripten_get_fullscreen_status(&status) != EMSCRIPTEN_RESULT_SUCCESS || !status.isFullscreen) return true;
  EM_ASM({
    if (Module.page) Module.page.programLeavesFullscreen = true;
  });
  return emscripten_exit_fullscreen() == EMSCRIPTEN_RESULT_SUCCESS;
}

void showAndFocus(Window*) {
  EM_ASM({
    var canvas = document.querySelector(UTF8ToString($0));
    if (canvas) canvas.focus();
  }, kCanvasSelector);
}

// The page lays the canvas out itself.
void placeOnTop(Window*, int, int, Size) {}

GlDevice windowSurface(Window* window) { return window; }

GlContext createGlContext(Window* window) { return createGlContext(window, GlProfile::Es30); }

GlContext createGlContext(Window* window, GlProfile profile) {
  if (profile != GlProfile::Es30) {
    fail("a web page draws with WebGL 2 (OpenGL ES 3.0) only");
    return nullptr;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;  // an opaque picture, as in a window
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = window->multisamples > 0 ? EM_TRUE : EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = window->keepFrame ? EM_TRUE : EM_FALSE;
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;  // a software renderer still draws the show
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvasSelector, &attributes);
  if (context <= 0) {
    fail("the browser gives the page no WebGL 2 context");
    return nullptr;
  }
  const EMSCRIPTEN_RESULT made = emscripten_webgl_make_context_current(context);
  if (made != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    fail(webglError("the WebGL 2 context could not be made current", made));
    return nullptr;
  }
  window->context = context;
  pageState().current = window;
  return reinterpret_cast<GlContext>(static_cast<intptr_t>(context));
}

void deleteGlContext(GlContext context) {
  const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
  if (!handle) return;
  PageState& page = pageState();
  if (page.window && page.window->context == handle) page.window->context = 0;
  if (page.current && page.current->context == 0) page.current = nullptr;
  emscripten_webgl_destroy_context(handle);
}

// The browser shows the frame when the frame callback returns.
void swapBuffers(Window*) {}

int surfaceSamples() {
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  return samples > 1 ? samples : 0;
}

// The browser's frame callback follows the display's refresh; a page cannot
// turn that off.
SwapSync setSwapSync(bool) { return SwapSync::On; }

// A page cannot hold the screen saver off without asking (Wake Lock); the
// show is short.
void allowScreenSaver(bool) {}

void setCursorVisible(bool visible) {
  EM_ASM({
    var canvas = document.querySelector(UTF8ToString($0));
    if (canvas) canvas.style.cursor = $1 ? 'auto' : 'none';
  }, kCanvasSelector, visible ? 1 : 0);
}

const char* lastWindowError() { return pageState().error.c_str(); }

// ---- gl_context.h -------------------------------------------------------

// The canvas's context is always WebGL 2 (OpenGL ES 3.0).
void requestGlProfile(GlProfile) {}

// The web build calls its GL functions directly (gfx/gl_functions.cpp).
void* glProcAddress(const char*) { return nullptr; }

GlDevice currentGlDevice() { return pageState().current; }

GlContext currentGlContext() {
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
  return reinterpret_cast<GlContext>(static_cast<intptr_t>(context));
}

bool makeGlCurrent(GlDevice device, GlContext context) {
  const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
  if (emscripten_webgl_make_context_current(handle) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  pageState().current = handle ? device : nullptr;
  return true;
}

}  // namespace platform
