/*
 * Copies the back buffer to memory, either at once or through two pixel buffers that let drawing
 * continue meanwhile. The pipelined path runs createReadback, then queueReadback and takeReadback
 * per frame, then destroyReadback, with FrameReadback carrying the buffers and pending frame
 * numbers between them. Both paths call endFrame before reading, so that recorded vertices are in
 * the picture, and both turn the rows over while copying.
 */
#include "gfx/frame_readback.h"

#include <cstring>
#include <string>

#include "gfx/draw.h"
#include "gfx/draw_error.h"
#include "gfx/gl_api.h"
#include "gfx/gl_functions.h"

namespace gfx {

namespace {
size_t frameBytes(const FrameReadback& readback) {
  return static_cast<size_t>(readback.width) * static_cast<size_t>(readback.height) * 4;
}
// Even frames use slot 0 and odd ones slot 1: frames 6 and 7 can wait together, but 6 must be
// taken before 8 is queued. Frame numbers must not be negative, since -1 % 2 is -1.
int slotOf(int64_t frame) { return static_cast<int>(frame % 2); }

// GL's rows run bottom to top; pictures are stored top to bottom.
void copyRowsFlipped(const uint8_t* bottomUp, int width, int height, uint8_t* topDown) {
  const size_t row = static_cast<size_t>(width) * 4;
  // With height 3, output row 0 comes from GL's row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(topDown + static_cast<size_t>(y) * row, bottomUp + static_cast<size_t>(height - 1 - y) * row, row);
}
}  // namespace

void readFrame(int width, int height, std::vector<uint8_t>& rgba) {
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  std::vector<uint8_t> bottomUp(rgba.size());
  endFrame();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  checkDrawErrors("readFrame");
  copyRowsFlipped(bottomUp.data(), width, height, rgba.data());
}

bool createReadback(FrameReadback& readback, int width, int height, std::string& error) {
  readback = FrameReadback{};
  readback.width = width;
  readback.height = height;
  if (!loadGlFunctions(readback.gl, error)) return false;
  const GlFunctions& gl = readback.gl;
  // Faults of earlier work are kept, not taken for this one's.
  checkDrawErrors("the work before createReadback");
  // The flags were cleared just above, so an error found after the loop stems from making these
  // buffers.
  gl.GenBuffers(2, readback.buffers);
  for (unsigned buffer : readback.buffers) {
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    gl.BufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes(readback)), nullptr, GL_STREAM_READ);
  }
  // While a pack buffer is bound, glReadPixels treats its pointer as an offset into it, which
  // would break the plain memory read in readFrame.
  gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    // This resets width and height in the record, so the message uses the parameters.
    destroyReadback(readback);
    error = "the GL context cannot hold two " + std::to_string(width) + "x" + std::to_string(height) +
            " frames for reading back";
    return false;
  }
  return true;
}

void queueReadback(FrameReadback& readback, int64_t frame) {
  const int slot = slotOf(frame);
  const GlFunctions& gl = readback.gl;
  endFrame();
  // With this buffer bound, the null pointer given to glReadPixels means offset 0 in it, and the
  // call need not wait for the pixels.
  gl.BindBuffer(GL_PIXEL_PACK_BUFFER, readback.buffers[slot]);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  // B, G, R, A bytes: the layout of Mesa's colour buffer, read without conversion.
  glReadPixels(0, 0, readback.width, readback.height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  checkDrawErrors("queueReadback");
  readback.pending[slot] = frame;
}

bool takeReadback(FrameReadback& readback, int64_t frame, uint8_t* bgrx) {
  const int slot = slotOf(frame);
  if (readback.pending[slot] != frame) return false;
  // Freed before mapping, so a failed map also gives up the frame and leaves the slot free.
  readback.pending[slot] = -1;
  const GlFunctions& gl = readback.gl;
  gl.BindBuffer(GL_PIXEL_PACK_BUFFER, readback.buffers[slot]);
  const auto* bottomUp = static_cast<const uint8_t*>(
      gl.MapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(frameBytes(readback)), GL_MAP_READ_BIT));
  if (!bottomUp) {
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    checkDrawErrors("takeReadback");
    return false;
  }
  copyRowsFlipped(bottomUp, readback.width, readback.height, bgrx);
  // The buffer must be unmapped before a later frame can be read into it.
  gl.UnmapBuffer(GL_PIXEL_PACK_BUFFER);
  gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  checkDrawErrors("takeReadback");
  return true;
}

void destroyReadback(FrameReadback& readback) {
  // A record that holds no buffers skips the GL call, so destroying twice does no harm.
  if (readback.gl.DeleteBuffers && (readback.buffers[0] || readback.buffers[1]))
    readback.gl.DeleteBuffers(2, readback.buffers);
  readback = FrameReadback{};
}

}  // namespace gfx
