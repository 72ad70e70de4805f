#include "gfx/shader_batch.h"

namespace gfx {

namespace {

bool outsideClipVolume(const BatchVertex& v) {
  const float w = v.position[3];
  for (int i = 0; i < 3; ++i) {
    if (v.position[i] > w || v.position[i] < -w) return true;
  }
  return false;
}

// The two triangles of the quad whose first vertex is `first`, split as its
// run says.
void quadTriangles(uint32_t first, bool clipped, uint32_t* out) {
  static const uint32_t kUnclipped[6] = {0, 1, 2, 0, 2, 3};
  static const uint32_t kClipped[6] = {0, 1, 3, 1, 2, 3};
  const uint32_t* order = clipped ? kClipped : kUnclipped;
  for (int i = 0; i < 6; ++i) out[i] = first + order[i];
}

// Appends the quads of [first, first + count) to the open run; returns the
// vertices used.
size_t addQuads(Batch& batch, size_t first, size_t count) {
  QuadRun& run = batch.quadRun;
  std::vector<uint32_t>& indices = batch.indices;
  const size_t used = count / 4 * 4;
  for (size_t quad = first; quad < first + used; quad += 4) {
    if (!run.open || run.quadsInChunk == kQuadsPerChunk) run = QuadRun{true, false, indices.size(), 0};
    const BatchVertex* v = &batch.vertices[quad];
    const bool clipped =
        outsideClipVolume(v[0]) || outsideClipVolume(v[1]) || outsideClipVolume(v[2]) || outsideClipVolume(v[3]);
    if (clipped && !run.clipped) {
      // The chunk's earlier quads are split the other way too.
      run.clipped = true;
      for (size_t i = run.firstIndex; i < indices.size(); i += 6) quadTriangles(indices[i], true, &indices[i]);
    }
    uint32_t triangles[6];
    quadTriangles(static_cast<uint32_t>(quad), run.clipped, triangles);
    indices.insert(indices.end(), triangles, triangles + 6);
    ++run.quadsInChunk;
  }
  return used;
}

// Appends the triangles of a strip or of separate triangles; returns the
// vertices used.
size_t addTriangles(Batch& batch, Primitive primitive, size_t first, size_t count) {
  std::vector<uint32_t>& out = batch.indices;
  auto triangle = [&out, first](size_t a, size_t b, size_t c) {
    out.push_back(static_cast<uint32_t>(first + a));
    out.push_back(static_cast<uint32_t>(first + b));
    out.push_back(static_cast<uint32_t>(first + c));
  };
  switch (primitive) {
    case Primitive::QuadStrip:
      // Quad i is vertices 2i, 2i+1, 2i+3, 2i+2, split from 2i to 2i+3.
      if (count < 4) return 0;
      for (size_t i = 0; i + 3 < count; i += 2) {
        triangle(i + 2, i, i + 3);
        triangle(i, i + 1, i + 3);
      }
      return count / 2 * 2;
    case Primitive::Triangles:
      for (size_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2);
      return count / 3 * 3;
    case Primitive::TriangleStrip:
      if (count < 3) return 0;
      for (size_t i = 0; i + 2 < count; ++i) {
        if (i % 2 == 0) {
          triangle(i, i + 1, i + 2);
        } else {
          triangle(i + 1, i, i + 2);  // every other triangle turned back to the strip's winding
        }
      }
      return count;
    case Primitive::Quads:
      break;
  }
  return 0;
}

}  // namespace

void closePrimitive(Batch& batch, Primitive primitive, size_t first) {
  if (primitive != Primitive::Quads) endQuadRun(batch);
  const size_t count = batch.vertices.size() - first;
  const size_t used =
      primitive == Primitive::Quads ? addQuads(batch, first, count) : addTriangles(batch, primitive, first, count);
  batch.vertices.resize(first + used);
}

void endQuadRun(Batch& batch) { batch.quadRun.open = false; }

void clearBatch(Batch& batch) {
  batch.vertices.clear();
  batch.indices.clear();
  endQuadRun(batch);
}

}  // namespace gfx
