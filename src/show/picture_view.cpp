/*
 * Finds the picture's rectangle in the surface, confines drawing to it and loads the projection.
 * The view's `placed` and `held` record what the last placement set, which lets an unchanged
 * full-surface picture skip the GL calls.
 */
#include "show/picture_view.h"

#include <algorithm>

#include "gfx/draw.h"
#include "gfx/picture_area.h"

namespace show {

namespace {
// The window's projection: near plane a single-precision constant.
constexpr float kNearPlane = 0.1f;
constexpr double kFarPlane = 100.0;
}  // namespace

// At scale 2 a 1601 x 1200 surface counts as 800 x 600 output pixels, giving a 1600 x 1200
// picture.
PixelRect pictureRect(const PictureView& view) {
  const int width = std::max(view.drawable.width, 1), height = std::max(view.drawable.height, 1);
  if (view.stretch) return PixelRect{0, 0, width, height};
  const int scale = std::max(view.scale, 1);
  return scaled(letterbox(width / scale, height / scale), scale);
}

void placePicture(PictureView& view) {
  const PixelRect picture = pictureRect(view);
  const int width = std::max(view.drawable.width, 1), height = std::max(view.drawable.height, 1);
  const bool fills = picture == PixelRect{0, 0, width, height};
  if (fills) {
    // A held view must go on even if the rectangle is unchanged, so that the scissor is released.
    if (picture == view.placed && !view.held) return;
    gfx::viewPicture(picture, view.held);
  } else {
    // Bars are cleared on every frame: the back buffer holds nothing
    // defined after a swap.
    gfx::holdToPicture(picture);
  }
  view.placed = picture;
  view.held = !fills;
}

// The rectangle comes from view.drawable, not from these arguments, so update that first.
void resizeView(PictureView& view, int width, int height) {
  if (height == 0) height = 1;
  placePicture(view);
  loadWindowProjection(static_cast<double>(width) / static_cast<double>(height));
}

void loadWindowProjection(double aspect) { gfx::loadPerspectiveView(45.0, aspect, kNearPlane, kFarPlane); }

}  // namespace show
