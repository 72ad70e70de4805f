/*
 * Asks SDL for the executable's folder and trims trailing separators: "/app/" becomes "/app", but
 * "/" stays.
 */
#include "platform/paths.h"

#include <SDL.h>

namespace platform {

std::string executableDir() {
  char* base = SDL_GetBasePath();  // ends with the separator
  if (!base) return "";
  std::string dir = base;
  SDL_free(base);
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace platform
