#pragma once
// Shared by the web files of the platform only: the one canvas window and the
// events the browser's callbacks have queued.
#include <emscripten/html5.h>

#include <deque>
#include <string>

#include "platform/events.h"
#include "platform/window.h"

namespace platform {

// The page's canvas (web/index.html), the only window a page has.
constexpr const char* kCanvasSelector = "#zentrova-canvas";

struct Window {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;  // 0 until createGlContext
  Size size;                 // the drawing buffer, pixels
  bool followPage = false;   // resized with the canvas's place on the page
  bool keepFrame = false;
  int multisamples = 0;      // asked for: antialiasing on when > 0
};

struct PageState {
  Window* window = nullptr;  // the one window, or null
  Window* current = nullptr; // the window whose context is current
  std::deque<Event> events;  // filled by the browser's callbacks, taken by pollEvent
  bool hidden = false;       // the page is not visible (another tab, a minimised browser)
  std::string error;         // lastWindowError()
};

PageState& pageState();

// Starts and stops the browser callbacks that feed `events` for `window`.
void listenToPage(Window* window);
void stopListening();

// Sets the canvas's pixels to its size on the page times the display's
// pixel ratio, 4:3 (the page keeps the canvas 4:3). True when that changed
// the size.
bool fitCanvasToPage(Window& window);

// The named key of a DOM keyCode (the same numbers as Key's); Key::None for
// a key without a name.
Key keyOfDomKeyCode(unsigned long keyCode);

}  // namespace platform
