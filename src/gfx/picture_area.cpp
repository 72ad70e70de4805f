#include "gfx/picture_area.h"

#include "gfx/draw.h"
#include "gfx/gl_api.h"

namespace gfx {

// The scissor box is not part of the drawing vocabulary: it is set here only,
// at the start of a frame (nothing recorded waits to be drawn then, and
// endFrame() makes sure), and neither backend touches it.
namespace {
void scissorTest(bool on) {
  if (on) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}
}  // namespace

void holdToPicture(const PixelRect& picture) {
  endFrame();
  scissorTest(false);
  pushState();  // keeps the clear colour in effect
  clearColour(0.0f, 0.0f, 0.0f, 0.0f);
  clear(kClearColour | kClearDepth);
  popState();
  glScissor(picture.x, picture.y, picture.width, picture.height);
  scissorTest(true);
  viewport(picture.x, picture.y, picture.width, picture.height);
}

void viewPicture(const PixelRect& picture, bool liftScissor) {
  if (liftScissor) {
    endFrame();
    scissorTest(false);
  }
  viewport(picture.x, picture.y, picture.width, picture.height);
}

}  // namespace gfx
