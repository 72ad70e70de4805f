#pragma once

namespace platform {

// The cursor display counter: each call adds 1 (show) or subtracts 1 (hide)
// and returns the new count; the mouse cursor is visible while the count is
// 0 or more. It starts at 0.
int showCursor(bool show);

}  // namespace platform
