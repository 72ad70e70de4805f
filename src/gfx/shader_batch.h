#pragma once
// The shader backend's batch: vertices already in clip space and the
// triangles that draw them, as indices, split the way GL's rasteriser
// splits quads and strips (so that smooth colours interpolate over the same
// triangles). Plain CPU work, no GL. Internal to src/gfx.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/draw.h"

namespace gfx {

struct BatchVertex {
  float position[4];  // clip space
  float colour[4];    // clamped to 0 .. 1
  float texCoord[2];  // after the texture matrix
};

// Consecutive quads the fixed pipeline draws as one: GL splits every quad of
// such a run along the diagonal from its first to its third vertex, unless a
// vertex of the run lies outside the clip volume; then it splits every quad
// of the run from its second to its fourth vertex (the clipper's order).
// Clipping is judged per chunk of kQuadsPerChunk quads of a run. Measured on
// Mesa; where a run ends is the backend's to say (endQuadRun).
constexpr size_t kQuadsPerChunk = 1024;

struct QuadRun {
  bool open = false;
  bool clipped = false;   // the current chunk has a vertex outside
  size_t firstIndex = 0;  // the current chunk's first index in the batch
  size_t quadsInChunk = 0;
};

struct Batch {
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  QuadRun quadRun;
};

// Turns the vertices [first, end) of one begin/end primitive into triangles;
// the vertices of an incomplete last primitive are dropped.
void closePrimitive(Batch& batch, Primitive primitive, size_t first);

// Quads after this start a new run.
void endQuadRun(Batch& batch);

// Empties the batch, keeping its capacity; ends the run.
void clearBatch(Batch& batch);

}  // namespace gfx
