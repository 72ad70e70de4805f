#pragma once
// Keeps the GL driver's libraries loaded until the process ends.
//
// SDL and Mesa load the driver (Mesa's DRI module and its GLX/EGL vendor
// libraries) when the first GL window appears and unload it again with the
// last one. Allocations the driver keeps for itself then belong to a module
// that is gone, and a leak checker at exit can no longer tell them from the
// program's own. Pinning the driver's modules once they are loaded keeps them
// attributable. Costs nothing but the mapping; does nothing on systems without
// such modules (Windows).
namespace platform {

// Marks every GL driver module loaded so far as never to be unloaded.
// Call after a GL window or context was made; repeated calls are harmless.
void keepGlDriverLoaded();

}  // namespace platform
