#pragma once
// Where the show's picture goes inside a drawing surface: the show was made
// for 800 x 600, so its picture keeps that 4:3 shape in any surface, as large
// as fits and centred, with black bars on the two sides left over. The
// player's window and fullscreen, and the capture tool, all place it here.

// A rectangle of whole pixels: x, y from the surface's lower left corner
// (GL's viewport convention; centred pictures are symmetric, so it is the
// same from the top), width and height at least 1.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

inline bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The picture's shape: width : height.
constexpr int kPictureAspectWidth = 4;
constexpr int kPictureAspectHeight = 3;

// The 4:3 picture in a surface of `width` x `height` pixels (each taken as at
// least 1). It spans the whole of the surface's tighter side; the other side
// is the tighter one times 4/3 (or 3/4), rounded to the nearest pixel (halves
// up) and never more than the surface. The bars share what is left: the
// first bar (left, or bottom) gets the smaller half when it is odd, so
// 1000 x 500 gives a 667 x 500 picture at x = 166, y = 0. A 4:3 surface is
// filled exactly.
PixelRect letterbox(int width, int height);

// Every side and position times `factor` (a picture placed at the output
// size and drawn `factor` times larger keeps its bars on whole output
// pixels).
PixelRect scaled(const PixelRect& rect, int factor);
