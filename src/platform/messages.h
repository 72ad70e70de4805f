#pragma once
// Window messages: the window system's events turned into the few messages a
// window's handler sees, a non-blocking queue to take them from, and their
// delivery to the handler of the window's class.
#include <cstdint>

namespace platform {

struct Window;

enum class MessageType : uint32_t {
  Activate,       // first: low word 1 active / 0 inactive, high word nonzero when minimised
  SystemCommand,  // first: the command (kSystemCommand...)
  Close,          // the viewer asked to close the window
  KeyDown,        // first: key code 0..255 (kKey...)
  KeyUp,          // first: key code 0..255
  Size,           // second: client width in the low word, height in the high word
  Quit,           // first: exit code; has no window and is never dispatched
};

struct Message {
  Window* window = nullptr;
  MessageType type = MessageType::Quit;
  uint64_t first = 0;
  int64_t second = 0;
};

// A window class's message handler; returns the message's result.
using WindowProcedure = int64_t (*)(Window* window, MessageType type, uint64_t first, int64_t second);

constexpr uint64_t kActivateInactive = 0;
constexpr uint64_t kActivateActive = 1;

// Sent when the window gains the focus: the system is about to let the screen
// saver or the monitor power-down start. A handler that swallows them keeps
// both off while the window has the focus; the default handler lets them.
constexpr uint64_t kSystemCommandScreenSave = 0xF140;
constexpr uint64_t kSystemCommandMonitorPower = 0xF170;

// Key codes: letters 'A'..'Z', digits '0'..'9', and these. Keys without a
// code below 256 send no key message.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyPause = 19;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyF1 = 112;  // F1..F12 are 112..123

constexpr uint16_t lowWord(uint64_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t highWord(uint64_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }

// Takes the next waiting message off the queue and returns true, or returns
// false at once when none waits. Never waits.
bool peekMessage(Message& message);

// Hands the message to the handler of its window's class and returns the
// handler's result (0 for a message without a window).
int64_t dispatchMessage(const Message& message);

// Queues the quit message carrying the exit code.
void postQuitMessage(int exitCode);

// What happens to a message no handler dealt with: the screen-saver and
// monitor-power commands (low four bits ignored) let the saver start;
// everything else does nothing.
int64_t defaultWindowProcedure(Window* window, MessageType type, uint64_t first, int64_t second);

// The key code of an SDL key symbol, or -1 when it has none below 256.
int keyCodeOf(int32_t sdlKeySymbol);

}  // namespace platform
