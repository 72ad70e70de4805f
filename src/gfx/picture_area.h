#pragma once
// Holding a frame's drawing to the picture's place in the surface (see
// geometry/letterbox.h): black bars around it, and clears and drawing kept
// inside it, so that the scene's own clear colour never paints the bars.
#include "geometry/letterbox.h"

namespace gfx {

// With the context current: clears the whole surface (colour to black,
// depth to its clear value), then sets the viewport and the scissor box to
// `picture` and turns the scissor test on. The clear colour in effect is
// kept.
void holdToPicture(const PixelRect& picture);

// The viewport on `picture` (a picture that fills its surface); with
// `liftScissor`, the scissor test holdToPicture turned on goes off.
void viewPicture(const PixelRect& picture, bool liftScissor);

}  // namespace gfx
