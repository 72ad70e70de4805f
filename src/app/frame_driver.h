#pragma once
// The per-frame driver. It needs a current GL context and nothing of the
// window, so tests, benchmarks and offline tools run the very same frames
// without a window (see app/headless_show.h):
//   - renderFrame does no window work; the window loop swaps the buffers;
//   - the frame on which the fade-out finishes returns ShowEnded, and the
//     caller ends the show its own way (the player: closes the sound,
//     destroys the window and returns 0 to main; --loop: restartIfLooping).

namespace app {

enum class FrameEnd {
  Continue,   // the show goes on
  ShowEnded,  // the fade-out finished on this frame, which is not finished
};

// One frame: clock step, the scene (which clears to its background), the
// end-of-show check, the fade-out, the overlay. Does not swap.
FrameEnd renderFrame();

// One pass of the loop with no event waiting, without the swap:
// renderFrame while active, then Escape asks for the end.
FrameEnd runIdlePass();

}  // namespace app
