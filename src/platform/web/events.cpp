// Window events on the web: the browser's key, visibility, focus and resize
// callbacks queue typed events; pollEvent takes them.
#include <emscripten/html5.h>

#include "platform/events.h"
#include "platform/web/page_state.h"

namespace platform {

namespace {

const char* const kWindowTarget = EMSCRIPTEN_EVENT_TARGET_WINDOW;

void queue(EventType type, Key key = Key::None, const EmscriptenKeyboardEvent* keyboard = nullptr) {
  PageState& page = pageState();
  if (!page.window) return;
  Event event;
  event.window = page.window;
  event.type = type;
  event.key = key;
  if (keyboard) {
    event.withAlt = keyboard->altKey;
    event.withShift = keyboard->shiftKey;
    event.repeated = keyboard->repeat;
  }
  event.size = page.window->size;
  page.events.push_back(event);
}

// Escape and Return, and the viewer's keys (Space, the arrows, Page Up and
// Down, Home), are the show's: the page does nothing else with them (no
// scrolling) while the show plays. Every other key keeps its browser
// meaning. The page keeps the keys of its own controls from coming here.
EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
  const Key key = keyOfDomKeyCode(event->keyCode);
  if (key == Key::None) return EM_FALSE;
  queue(eventType == EMSCRIPTEN_EVENT_KEYDOWN ? EventType::KeyDown : EventType::KeyUp, key, event);
  switch (key) {
    case Key::Escape: case Key::Return: case Key::Space: case Key::Left: case Key::Right:
    case Key::Up: case Key::Down: case Key::PageUp: case Key::PageDown: case Key::Home:
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  pageState().hidden = event->hidden;
  queue(event->hidden ? EventType::Minimised : EventType::Restored);
  return EM_FALSE;
}

EM_BOOL onFocus(int eventType, const EmscriptenFocusEvent*, void*) {
  queue(eventType == EMSCRIPTEN_EVENT_FOCUS ? EventType::FocusGained : EventType::FocusLost);
  return EM_FALSE;
}

void refit() {
  Window* window = pageState().window;
  if (window && window->followPage && fitCanvasToPage(*window)) queue(EventType::Resized);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
  refit();
  return EM_FALSE;
}

EM_BOOL onFullscreen(int, const EmscriptenFullscreenChangeEvent*, void*) {
  refit();
  return EM_FALSE;
}

// The browser takes the canvas's WebGL context away (a GPU reset, too many
// pages with WebGL, a phone's tab in the background) and may give it back.
// It gives it back only to a page that declined the default (true here:
// preventDefault).
EM_BOOL onContextLost(int, const void*, void*) {
  queue(EventType::GraphicsLost);
  return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
  queue(EventType::GraphicsBack);
  return EM_TRUE;
}

}  // namespace

void listenToPage(Window*) {
  PageState& page = pageState();
  page.events.clear();
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) page.hidden = visibility.hidden;
  emscripten_set_keydown_callback(kWindowTarget, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(kWindowTarget, nullptr, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  emscripten_set_focus_callback(kWindowTarget, nullptr, EM_FALSE, onFocus);
  emscripten_set_blur_callback(kWindowTarget, nullptr, EM_FALSE, onFocus);
  emscripten_set_resize_callback(kWindowTarget, nullptr, EM_FALSE, onResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onFullscreen);
  emscripten_set_webglcontextlost_callback(kCanvasSelector, nullptr, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvasSelector, nullptr, EM_FALSE, onContextRestored);
}

void stopListening() {
  emscripten_set_keydown_callback(kWindowTarget, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(kWindowTarget, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_focus_callback(kWindowTarget, nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(kWindowTarget, nullptr, EM_FALSE, nullptr);
  emscripten_set_resize_callback(kWindowTarget, nullptr, EM_FALSE, nullptr);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextlost_callback(kCanvasSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_webglcontextrestored_callback(kCanvasSelector, nullptr, EM_FALSE, nullptr);
  pageState().events.clear();
}

bool pollEvent(Event& event) {
  PageState& page = pageState();
  if (page.events.empty()) return false;
  event = page.events.front();
  page.events.pop_front();
  event.minimised = page.hidden;
  if (page.window && event.type == EventType::Resized) event.size = event.drawable = page.window->size;
  return true;
}

Key keyOfDomKeyCode(unsigned long keyCode) {
  // Key's numbers are the DOM's keyCode values; the named ones are these.
  const auto named = [](unsigned long code) {
    return code == 8 || code == 9 || code == 13 || (code >= 16 && code <= 20) || code == 27 ||
           (code >= 32 && code <= 40) || code == 45 || code == 46 || (code >= '0' && code <= '9') ||
           (code >= 'A' && code <= 'Z') || (code >= 96 && code <= 105) || (code >= 112 && code <= 123);
  };
  return named(keyCode) ? static_cast<Key>(keyCode) : Key::None;
}

}  // namespace platform
