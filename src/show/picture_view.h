#pragma once
// The show's picture in the surface it is drawn on: the window's GL
// drawable (which follows resizing and fullscreen), the page's canvas or a
// headless frame. The picture keeps its 4:3 shape with black bars
// (geometry/letterbox.h) unless a capture asks for the old stretched view.
// And the window's projection, the one rule for the view and the fade-out.
#include "geometry/letterbox.h"
#include "platform/window.h"

namespace show {

struct PictureView {
  platform::Size drawable;  // the surface in pixels
  int scale = 1;            // the surface is `scale` times the output's size (capture's supersampling)
  bool stretch = false;     // the picture fills the whole surface, whatever its shape
  PixelRect placed;         // what the GL state holds now; width 0: nothing placed yet
  bool held = false;        // the drawing is held to `placed` (bars, scissor on)
};

// The picture's rectangle in the surface: the whole surface with `stretch`,
// else the letterbox of the output size (the drawable / scale, rounded
// down) times `scale`, so that the bars fall on whole output pixels.
PixelRect pictureRect(const PictureView& view);

// Before each frame, and when the surface changed: holds the drawing to the
// picture (gfx/picture_area.h). Issues no GL call when the picture fills the
// surface and is already placed.
void placePicture(PictureView& view);

// The picture placed in the view's drawable, projection of 45 degrees with
// aspect width / height (height 0 counts as 1), identity model-view. The
// driver calls it when the surface changes size.
void resizeView(PictureView& view, int width, int height);

// The window's projection: 45 degrees vertically with `aspect` (width /
// height), near 0.1 (single precision), far 100; identity model-view
// selected.
void loadWindowProjection(double aspect);

}  // namespace show
