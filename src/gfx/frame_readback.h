#pragma once
// Reading drawn frames back from GL.
//
// The synchronous read (readFrame) serves tests and single captures. The
// pipelined one does not stall the renderer: each
// frame is read into one of two pixel buffer objects right after it is drawn,
// and copied out to memory only after the next frame has been issued, so the
// copy of frame k overlaps the drawing of frame k + 1.
//
// Each read, queue and take ends by reading GL's error flags into the
// drawing layer's error (gfx/draw_error.h).
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gl_functions.h"

namespace gfx {

// The frame just drawn (the back buffer), width x height RGBA bytes with the
// top row first; `rgba` is resized to fit.
void readFrame(int width, int height, std::vector<uint8_t>& rgba);


struct FrameReadback {
  int width = 0;
  int height = 0;
  // The buffer entry points (GL 1.5 and 3.0), looked up in the context's
  // driver: not every system's GL library exports them.
  GlFunctions gl;
  unsigned buffers[2] = {0, 0};     // GL buffer names, one per slot
  int64_t pending[2] = {-1, -1};    // frame held by each slot; -1: none
};

// Makes the two buffers in the current context. False with `error` when the
// driver lacks a buffer entry point or the context cannot hold the buffers
// (the frame size is then too large).
bool createReadback(FrameReadback& readback, int width, int height, std::string& error);

// Starts reading the frame just drawn (the back buffer) into the slot of
// `frame` (frame % 2); the slot must be free.
void queueReadback(FrameReadback& readback, int64_t frame);

// Copies `frame` out of its slot into `bgrx` (width * height * 4 bytes, B, G,
// R, X, top row first) and frees the slot. Waits for the frame if GL has not
// finished it. Returns false when GL cannot map the buffer.
bool takeReadback(FrameReadback& readback, int64_t frame, uint8_t* bgrx);

void destroyReadback(FrameReadback& readback);

}  // namespace gfx
