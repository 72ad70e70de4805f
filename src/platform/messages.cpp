/*
 * Turns SDL's window and key events into messages on one first-in, first-out queue. peekMessage
 * takes from its front and polls SDL only once it is empty, so messages already queued come before
 * newer SDL events; dispatchMessage then calls the procedure of the message's window.
 * defaultWindowProcedure completes the screen-saver exchange begun when a window gains the focus.
 * The queue has no lock, so it must not be used from several threads at once.
 */
#include "platform/messages.h"

#include <SDL.h>

#include <deque>

#include "platform/window_internal.h"

namespace platform {
namespace {

std::deque<Message> queue;

void post(Window* window, MessageType type, uint64_t first = 0, int64_t second = 0) {
  queue.push_back(Message{window, type, first, second});
}

bool isMinimised(Window* window) {
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

// The state fills the low word and the minimised flag is bit 16: an active but minimised window
// gives 0x10001.
uint64_t activation(uint64_t state, bool minimised) {
  return state | (static_cast<uint64_t>(minimised ? 1 : 0) << 16);
}

void translateWindowEvent(const SDL_WindowEvent& event) {
  Window* window = windowFromSdl(SDL_GetWindowFromID(event.windowID));
  if (!window) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      post(window, MessageType::Activate, activation(kActivateActive, isMinimised(window)));
      // The saver stays off unless the handler passes these on to the default.
      SDL_DisableScreenSaver();
      // Either command alone, passed on to the default, turns the saver back on, so a handler must
      // swallow both to keep it off.
      post(window, MessageType::SystemCommand, kSystemCommandScreenSave);
      post(window, MessageType::SystemCommand, kSystemCommandMonitorPower, 2);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      post(window, MessageType::Activate, activation(kActivateInactive, isMinimised(window)));
      SDL_EnableScreenSaver();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      post(window, MessageType::Activate, activation(kActivateInactive, true));
      break;
    case SDL_WINDOWEVENT_RESTORED:
      post(window, MessageType::Activate, activation(kActivateActive, false));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      post(window, MessageType::Close);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Each side is cut to 16 bits so that the width cannot spill into the height: 800 x 600
      // packs to 39322400.
      const auto width = static_cast<uint64_t>(event.data1) & 0xFFFF;
      const auto height = static_cast<uint64_t>(event.data2) & 0xFFFF;
      post(window, MessageType::Size, 0, static_cast<int64_t>(width | (height << 16)));
      break;
    }
    default:
      break;
  }
}

void translateKeyEvent(const SDL_KeyboardEvent& event) {
  Window* window = windowFromSdl(SDL_GetWindowFromID(event.windowID));
  const int code = keyCodeOf(event.keysym.sym);
  // Keys without a code stop here, before the cast below would turn -1 into a huge unsigned
  // number.
  if (!window || code < 0) return;
  post(window, event.type == SDL_KEYDOWN ? MessageType::KeyDown : MessageType::KeyUp,
       static_cast<uint64_t>(code));
}

// Turns every waiting SDL event into messages. SDL_QUIT is not translated:
// it only follows the close of the last window, which sends Close itself.
void translateWaitingEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) translateWindowEvent(event.window);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) translateKeyEvent(event.key);
  }
}

}  // namespace

int keyCodeOf(int32_t sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return kKeyF1 + (sym - SDLK_F1);
  // Like the ranges above, this relies on SDL numbering the run without gaps: keypad 5 gives 97 +
  // 4 = 101. SDL places keypad 0 after keypad 9, so it has its own case below.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97 + (sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kKeyControl;
    case SDLK_LALT:
    case SDLK_RALT: return kKeyAlt;
    case SDLK_PAUSE: return kKeyPause;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    default: return -1;
  }
}

bool peekMessage(Message& message) {
  if (queue.empty()) translateWaitingEvents();
  // Polling may yield only events that make no message, so the queue is tested again.
  if (queue.empty()) return false;
  message = queue.front();
  queue.pop_front();
  return true;
}

int64_t dispatchMessage(const Message& message) {
  if (!message.window || !message.window->procedure) return 0;
  return message.window->procedure(message.window, message.type, message.first, message.second);
}

void postQuitMessage(int exitCode) {
  // Going through uint32_t keeps a negative code from being sign-extended to 64 bits: -1 is stored
  // as 0xFFFFFFFF.
  post(nullptr, MessageType::Quit, static_cast<uint64_t>(static_cast<uint32_t>(exitCode)));
}

int64_t defaultWindowProcedure(Window*, MessageType type, uint64_t first, int64_t) {
  // The low four bits of a system command are the system's own.
  const uint64_t command = first & ~uint64_t{0xF};
  // The masked value is compared, so 0xF142 counts as the screen-saver command 0xF140.
  if (type == MessageType::SystemCommand &&
      (command == kSystemCommandScreenSave || command == kSystemCommandMonitorPower)) {
    SDL_EnableScreenSaver();
  }
  return 0;
}

}  // namespace platform
