/*
 * Keeps a show/hide balance: two hides need two shows before the cursor reappears.
 */
#include "platform/cursor.h"

#include <SDL.h>

namespace platform {
namespace {
int displayCount = 0;
}

int showCursor(bool show) {
  displayCount += show ? 1 : -1;
  SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return displayCount;
}

}  // namespace platform
