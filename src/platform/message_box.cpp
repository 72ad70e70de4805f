#include "platform/message_box.h"

#include <SDL.h>

#include <string>

#if defined(__linux__)
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#endif

namespace platform {
namespace {

std::string lastError;

#if defined(__linux__)
// SDL shows an X11 box from a process of its own, forked for it. Such a
// process must not outlive the player (ended by a signal while the box
// waits): a fork made while a box is being shown asks the kernel to end the
// child with its parent. The process that shows the box, while it does.
pid_t boxParent = 0;

void onForkInChild() {
  if (boxParent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxParent) _exit(1);  // the parent ended before the request was made
}

// Registered once, for the process's life: the fork handlers cannot be taken
// back.
void endBoxProcessesWithTheParent() {
  static const bool registered = pthread_atfork(nullptr, nullptr, onForkInChild) == 0;
  (void)registered;
  boxParent = getpid();
}

void boxShown() { boxParent = 0; }
#else
void endBoxProcessesWithTheParent() {}
void boxShown() {}
#endif

// Characters per line that fit the screen: the window system's box font is
// about 8 pixels a character on average, and the box's frame and margins take
// about 100 pixels. Without a started window system the screen is taken to
// be 800 pixels wide, the smallest the show runs on.
int columnsForScreen() {
  int width = 800;
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0) width = mode.w;
  const int columns = (width - 100) / 8;
  return columns < 40 ? 40 : columns;
}

Uint32 iconFlag(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Stop: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Information:
    case MessageBoxIcon::Question: break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

// The byte offset of character `count` of UTF-8 `text` (its size when it
// has no more): continuation bytes (10xxxxxx) belong to the character
// before them. Bytes that are not UTF-8 count as one character each.
size_t utf8Offset(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t seen = 0; at < text.size() && seen < count; ++seen) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

}  // namespace

MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxButtons buttons,
                                MessageBoxIcon icon) {
  // Button ids are the answers; SDL lays the buttons out in array order.
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       static_cast<int>(MessageBoxAnswer::Ok), "OK"}};
  const SDL_MessageBoxButtonData yesNo[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::Yes), "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageBoxAnswer::No), "No"}};
  const bool isOk = buttons == MessageBoxButtons::Ok;

  SDL_MessageBoxData data{};
  data.flags = iconFlag(icon);
  data.window = nullptr;
  data.title = caption;
  const std::string wrapped = wrapMessageText(text ? text : "", columnsForScreen());
  data.message = wrapped.c_str();
  data.numbuttons = isOk ? 1 : 2;
  data.buttons = isOk ? ok : yesNo;

  int pressed = -1;
  endBoxProcessesWithTheParent();
  const int shown = SDL_ShowMessageBox(&data, &pressed);
  boxShown();
  if (shown != 0) {
    lastError = SDL_GetError();
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      lastError = "there is no display (DISPLAY is not set); " + lastError;
    }
    return MessageBoxAnswer::Failed;
  }
  // -1: the box was closed without a button (window manager close). It
  // answers like Escape would.
  if (pressed < 0) return isOk ? MessageBoxAnswer::Ok : MessageBoxAnswer::No;
  return static_cast<MessageBoxAnswer>(pressed);
}

const char* lastMessageBoxError() { return lastError.c_str(); }

std::string wrapMessageText(const std::string& text, int columns) {
  if (columns < 1) columns = 1;
  const size_t width = static_cast<size_t>(columns);
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t limit = 0;  // the byte after the line's first `width` characters
    while ((limit = utf8Offset(line, width)) < line.size()) {
      // A blank at or before character `width` (ASCII, so its byte is never
      // inside a character); else a long word, cut after `width` characters.
      size_t cut = line.rfind(' ', limit);
      size_t next = cut + 1;
      if (cut == std::string::npos || cut == 0) cut = next = limit;
      out += line.substr(0, cut) + "\n";
      line = line.substr(next);
    }
    out += line;
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace platform
