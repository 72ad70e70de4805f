/*
 * Turns SDL's event queue into the program's own typed events. pollEvent and waitEvent take SDL
 * events one at a time and pass each to translate, which finds the window, fills the Event and
 * refuses what the program does not use. A refused event is dropped and the loop goes on to the
 * next. Nothing is remembered between calls.
 */
#include "platform/events.h"

#include <SDL.h>

#include "platform/window_internal.h"

namespace platform {
namespace {

bool isMinimised(const Window* window) {
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

// The event of an SDL window event; false for one the program does not use.
bool translateWindowEvent(const SDL_WindowEvent& sdl, Event& event) {
  switch (sdl.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: event.type = EventType::FocusGained; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: event.type = EventType::FocusLost; return true;
    case SDL_WINDOWEVENT_MINIMIZED: event.type = EventType::Minimised; return true;
    case SDL_WINDOWEVENT_RESTORED: event.type = EventType::Restored; return true;
    case SDL_WINDOWEVENT_CLOSE: event.type = EventType::CloseRequested; return true;
    case SDL_WINDOWEVENT_EXPOSED: event.type = EventType::Exposed; return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      event.type = EventType::Resized;
      event.size = Size{sdl.data1, sdl.data2};
      return true;
    default: return false;
  }
}

// The event of an SDL event of one of the program's windows; false for any
// other. SDL_QUIT is not one: it only follows the close of the last window,
// which is CloseRequested already.
bool translate(const SDL_Event& sdl, Event& event) {
  // Clears what an earlier event left in a reused Event; a refused event can still leave it partly
  // filled.
  event = Event{};
  if (sdl.type == SDL_WINDOWEVENT) {
    event.window = windowFromSdl(SDL_GetWindowFromID(sdl.window.windowID));
    if (!event.window || !translateWindowEvent(sdl.window, event)) return false;
    // Asked from the window now, so it can be newer than the size queued with the event.
    if (event.type == EventType::Resized) event.drawable = drawableSize(event.window);
  } else if (sdl.type == SDL_KEYDOWN || sdl.type == SDL_KEYUP) {
    event.window = windowFromSdl(SDL_GetWindowFromID(sdl.key.windowID));
    event.type = sdl.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
    event.key = keyOfSdlSymbol(sdl.key.keysym.sym);
    event.withAlt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
    event.withShift = (sdl.key.keysym.mod & KMOD_SHIFT) != 0;
    event.repeated = sdl.key.repeat != 0;
    if (!event.window || event.key == Key::None) return false;
  } else {
    return false;
  }
  // These two events tell the state themselves; for the others the window's present flags decide,
  // which may be ahead of the queue.
  event.minimised = event.type == EventType::Minimised ||
                    (event.type != EventType::Restored && isMinimised(event.window));
  return true;
}

}  // namespace

Key keyOfSdlSymbol(int32_t sym) {
  auto offset = [](Key first, int32_t steps) {
    // Relies on both numberings being consecutive within a range: SDLK_c is 2 past SDLK_a, so it
    // gives 65 + 2 = 67, Key::C.
    return static_cast<Key>(keyIndex(first) + static_cast<int>(steps));
  };
  if (sym >= SDLK_a && sym <= SDLK_z) return offset(Key::A, sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return offset(Key::Digit0, sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return offset(Key::F1, sym - SDLK_F1);
  // Keypad 0 is matched in the switch below, because SDL numbers it after keypad 9.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return offset(Key::Keypad1, sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::Alt;
    case SDLK_PAUSE: return Key::Pause;
    case SDLK_CAPSLOCK: return Key::CapsLock;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_END: return Key::End;
    case SDLK_HOME: return Key::Home;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_KP_0: return Key::Keypad0;
    default: return Key::None;
  }
}

bool pollEvent(Event& event) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (translate(sdl, event)) return true;
  }
  return false;
}

bool waitEvent(Event& event, int milliseconds) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // A negative wait counts as 0, which makes the call a plain poll.
  const uint32_t until = SDL_GetTicks() + static_cast<uint32_t>(milliseconds > 0 ? milliseconds : 0);
  SDL_Event sdl;
  for (;;) {
    // The signed difference stays right when the tick count wraps: until 5 with the clock 5 short
    // of wrapping leaves 10.
    const auto left = static_cast<int32_t>(until - SDL_GetTicks());
    // One last poll still takes an event that is already queued when the time is up.
    if (left <= 0) return pollEvent(event);
    if (!SDL_WaitEventTimeout(&sdl, left)) return false;
    // An unused event does not end the wait, nor lengthen it: the time left is worked out again
    // from the fixed end.
    if (translate(sdl, event)) return true;
  }
}

}  // namespace platform
