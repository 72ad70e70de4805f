#pragma once
// Where the running program lives.
#include <string>

namespace platform {

// The folder of the running executable, symbolic links resolved, as UTF-8
// without a trailing separator; "" when the system cannot tell. Needs no
// window system.
std::string executableDir();

}  // namespace platform
