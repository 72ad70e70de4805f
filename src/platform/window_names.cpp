// The names of window.h's modes, shared by every platform's window code.
#include "platform/window.h"

namespace platform {

const char* windowModeName(WindowMode mode) {
  switch (mode) {
    case WindowMode::DisplayMode: return "fullscreen display mode";
    case WindowMode::Desktop: return "desktop fullscreen";
    case WindowMode::Window: break;
  }
  return "window";
}

const char* swapSyncName(SwapSync sync) {
  switch (sync) {
    case SwapSync::On: return "on";
    case SwapSync::Adaptive: return "adaptive";
    case SwapSync::Off: break;
  }
  return "off";
}

}  // namespace platform
