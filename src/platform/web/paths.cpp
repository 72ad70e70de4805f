#include "platform/paths.h"

namespace platform {

// A page has no executable on disk; its files are in the page's own file
// system, relative to the working directory.
std::string executableDir() { return ""; }

}  // namespace platform
