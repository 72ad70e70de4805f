#pragma once
// What happens to the program's windows, as typed events taken from a queue
// that never waits: keys with names, size changes, focus, minimise and
// restore, and the viewer's request to close.
#include <cstdint>

#include "platform/window.h"

namespace platform {

// The keys the program can tell apart. Each has a number below kKeyCount,
// so a table of kKeyCount flags indexed by keyIndex() holds every key's
// state. Keys not named here send no event.
enum class Key : uint8_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,  // also the keypad's Enter
  Shift = 16,   // left or right
  Control = 17,
  Alt = 18,
  Pause = 19,
  CapsLock = 20,
  Escape = 27,
  Space = 32,
  PageUp,
  PageDown,
  End,
  Home,
  Left,
  Up,
  Right,
  Down,
  Insert = 45,
  Delete,
  Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Keypad0 = 96, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

constexpr int kKeyCount = 256;
constexpr int keyIndex(Key key) { return static_cast<int>(key); }

enum class EventType {
  KeyDown,         // `key` went down (again while held: the keyboard repeats)
  KeyUp,           // `key` went up
  Resized,         // the client area is now `size` (points), its GL drawable `drawable` (pixels)
  FocusGained,     // the window has the keyboard focus
  FocusLost,       // another window has it
  Minimised,       // the window is iconified
  Restored,        // back from being minimised
  CloseRequested,  // the viewer asked to close the window
  Exposed,         // the window's contents must be drawn again (uncovered)
  GraphicsLost,    // the system took the window's GL context away: every GL object of it is gone
  GraphicsBack,    // the context is usable again, empty: every GL object must be made again
};

struct Event {
  Window* window = nullptr;
  EventType type = EventType::CloseRequested;
  Key key = Key::None;     // KeyDown, KeyUp
  bool withAlt = false;    // KeyDown, KeyUp: an Alt key was held
  bool withShift = false;  // KeyDown, KeyUp: a Shift key was held
  bool repeated = false;   // KeyDown: sent by the keyboard's repeat while held
  Size size;               // Resized
  Size drawable;           // Resized: the drawable's size as the event is taken
  bool minimised = false;  // the window is minimised as the event is taken
};

// Takes the next event of one of the program's windows and returns true, or
// returns false at once when none waits.
bool pollEvent(Event& event);

// As pollEvent, but waits up to `milliseconds` for an event to come.
bool waitEvent(Event& event, int milliseconds);

// The named key of an SDL key symbol; Key::None for a key without a name.
Key keyOfSdlSymbol(int32_t sdlKeySymbol);

}  // namespace platform
