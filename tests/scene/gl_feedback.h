#pragma once
// Reads back what GL receives, through GL's own feedback mode: every polygon
// the driver assembles (quads and quad strips come back as triangles), with
// its vertices' window position, clamped colour and texture coordinate, in
// the order they were sent. Nothing is rasterised while capturing.
#include <functional>
#include <vector>

namespace feedback {

struct Vertex {
  float x, y, z;     // window coordinates
  float r, g, b, a;  // colour after GL's clamping to 0 .. 1
  float s, t;        // texture coordinate
};

using Polygon = std::vector<Vertex>;

// Runs `draw` in feedback mode and returns the polygons it produced. Fails
// the current test if the buffer was too small.
std::vector<Polygon> capture(const std::function<void()>& draw);

// A square view for layer tests: viewport 0, 0, 600 x 600 and an orthographic
// projection of -halfSize .. halfSize in x and y and a deep z range, so that
// nothing a layer draws is clipped and a window position maps back to the
// layer's eye coordinates with eyeX / eyeY.
constexpr int kViewSize = 600;
void useFlatView(double halfSize);
double eyeX(float windowX, double halfSize);
double eyeY(float windowY, double halfSize);

}  // namespace feedback
