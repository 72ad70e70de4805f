#include "platform/message_box.h"

#include <SDL.h>

#include <string>

namespace platform {
namespace {

std::string lastError;

Uint32 iconFlag(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Stop: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Information:
    case MessageBoxIcon::Question: break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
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
  data.message = text;
  data.numbuttons = isOk ? 1 : 2;
  data.buttons = isOk ? ok : yesNo;

  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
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

}  // namespace platform
