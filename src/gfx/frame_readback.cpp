#include "gfx/frame_readback.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

#include "gfx/draw.h"

namespace gfx {

namespace {
size_t frameBytes(const FrameReadback& readback) {
  return static_cast<size_t>(readback.width) * static_cast<size_t>(readback.height) * 4;
}
int slotOf(int64_t frame) { return static_cast<int>(frame % 2); }

// GL's rows run bottom to top; pictures are stored top to bottom.
void copyRowsFlipped(const uint8_t* bottomUp, int width, int height, uint8_t* topDown) {
  const size_t row = static_cast<size_t>(width) * 4;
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
  copyRowsFlipped(bottomUp.data(), width, height, rgba.data());
}

bool createReadback(FrameReadback& readback, int width, int height) {
  readback = FrameReadback{};
  readback.width = width;
  readback.height = height;
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenBuffers(2, readback.buffers);
  for (unsigned buffer : readback.buffers) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes(readback)), nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    destroyReadback(readback);
    return false;
  }
  return true;
}

void queueReadback(FrameReadback& readback, int64_t frame) {
  const int slot = slotOf(frame);
  endFrame();
  glBindBuffer(GL_PIXEL_PACK_BUFFER, readback.buffers[slot]);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  // B, G, R, A bytes: the layout of Mesa's colour buffer, read without conversion.
  glReadPixels(0, 0, readback.width, readback.height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  readback.pending[slot] = frame;
}

bool takeReadback(FrameReadback& readback, int64_t frame, uint8_t* bgrx) {
  const int slot = slotOf(frame);
  if (readback.pending[slot] != frame) return false;
  readback.pending[slot] = -1;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, readback.buffers[slot]);
  const auto* bottomUp = static_cast<const uint8_t*>(
      glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(frameBytes(readback)), GL_MAP_READ_BIT));
  if (!bottomUp) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return false;
  }
  copyRowsFlipped(bottomUp, readback.width, readback.height, bgrx);
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return true;
}

void destroyReadback(FrameReadback& readback) {
  if (readback.buffers[0] || readback.buffers[1]) glDeleteBuffers(2, readback.buffers);
  readback = FrameReadback{};
}

}  // namespace gfx
