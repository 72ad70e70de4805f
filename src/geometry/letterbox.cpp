#include "geometry/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace {
// n * num / den rounded to the nearest whole number, halves up (n, num, den > 0).
int64_t scaleRounded(int64_t n, int64_t num, int64_t den) { return (2 * n * num + den) / (2 * den); }
}  // namespace

PixelRect letterbox(int width, int height) {
  const int64_t w = std::max(width, 1), h = std::max(height, 1);
  PixelRect picture;
  if (w * kPictureAspectHeight >= h * kPictureAspectWidth) {
    // Wider than 4:3 (or exactly): full height, bars left and right.
    picture.height = static_cast<int>(h);
    picture.width = static_cast<int>(std::clamp<int64_t>(scaleRounded(h, kPictureAspectWidth, kPictureAspectHeight), 1, w));
  } else {
    picture.width = static_cast<int>(w);
    picture.height = static_cast<int>(std::clamp<int64_t>(scaleRounded(w, kPictureAspectHeight, kPictureAspectWidth), 1, h));
  }
  picture.x = static_cast<int>((w - picture.width) / 2);
  picture.y = static_cast<int>((h - picture.height) / 2);
  return picture;
}

PixelRect scaled(const PixelRect& rect, int factor) {
  return PixelRect{rect.x * factor, rect.y * factor, rect.width * factor, rect.height * factor};
}
