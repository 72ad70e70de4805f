// The shader backend's batch: how each primitive becomes triangles (the
// split GL's rasteriser makes, which decides how smooth colours interpolate),
// the quad runs that change their split when a vertex lies outside the clip
// volume, and incomplete primitives dropped.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/shader_batch.h"

namespace {

using gfx::Batch;
using gfx::Primitive;

// Appends `count` vertices at x (inside the clip volume, w = 1).
void addVertices(Batch& batch, size_t count, float x = 0.0f) {
  for (size_t i = 0; i < count; ++i) batch.vertices.push_back({{x, 0.0f, 0.0f, 1.0f}, {1, 1, 1, 1}, {0, 0}});
}

std::vector<uint32_t> draw(Batch& batch, Primitive primitive, size_t count, float x = 0.0f) {
  const size_t first = batch.vertices.size();
  addVertices(batch, count, x);
  gfx::closePrimitive(batch, primitive, first);
  return batch.indices;
}

struct SplitCase {
  const char* name;
  Primitive primitive;
  size_t vertices;
  std::vector<uint32_t> indices;
  size_t kept;  // vertices left in the batch
};

TEST(ShaderBatchTest, PrimitivesSplitIntoGlsTriangles) {
  const SplitCase cases[] = {
      {"two quads", Primitive::Quads, 8, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, 8},
      {"quads with a stray vertex", Primitive::Quads, 6, {0, 1, 2, 0, 2, 3}, 4},
      {"quad strip of two quads", Primitive::QuadStrip, 6, {2, 0, 3, 0, 1, 3, 4, 2, 5, 2, 3, 5}, 6},
      {"quad strip with an odd vertex", Primitive::QuadStrip, 5, {2, 0, 3, 0, 1, 3}, 4},
      {"quad strip too short", Primitive::QuadStrip, 3, {}, 0},
      {"triangles", Primitive::Triangles, 7, {0, 1, 2, 3, 4, 5}, 6},
      {"triangle strip keeps its winding", Primitive::TriangleStrip, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}, 5},
      {"triangle strip too short", Primitive::TriangleStrip, 2, {}, 0},
  };
  for (const SplitCase& c : cases) {
    Batch batch;
    EXPECT_EQ(draw(batch, c.primitive, c.vertices), c.indices) << c.name;
    EXPECT_EQ(batch.vertices.size(), c.kept) << c.name;
  }
}

TEST(ShaderBatchTest, AQuadOutsideTheClipVolumeResplitsItsWholeRun) {
  Batch batch;
  draw(batch, Primitive::Quads, 4);
  draw(batch, Primitive::Quads, 4);  // the same run: no end between
  draw(batch, Primitive::Quads, 4, 1.5f);  // x > w
  EXPECT_EQ(batch.indices,
            (std::vector<uint32_t>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7, 8, 9, 11, 9, 10, 11}));

  gfx::endQuadRun(batch);
  const std::vector<uint32_t> before = batch.indices;
  draw(batch, Primitive::Quads, 4);  // a new run, inside: split from its first vertex
  EXPECT_EQ(std::vector<uint32_t>(batch.indices.begin() + 18, batch.indices.end()),
            (std::vector<uint32_t>{12, 13, 14, 12, 14, 15}));
  EXPECT_EQ(std::vector<uint32_t>(batch.indices.begin(), batch.indices.begin() + 18), before);

  // Another primitive ends the run too.
  draw(batch, Primitive::Triangles, 3);
  draw(batch, Primitive::Quads, 4, -2.0f);
  EXPECT_EQ(std::vector<uint32_t>(batch.indices.begin() + 18, batch.indices.begin() + 24),
            (std::vector<uint32_t>{12, 13, 14, 12, 14, 15}))
      << "the quad before the triangles kept its split";
}

TEST(ShaderBatchTest, ClippingIsJudgedPerChunkOfARun) {
  Batch batch;
  draw(batch, Primitive::Quads, 4 * gfx::kQuadsPerChunk);
  draw(batch, Primitive::Quads, 4, 3.0f);  // the first quad of the next chunk
  EXPECT_EQ(std::vector<uint32_t>(batch.indices.begin(), batch.indices.begin() + 6),
            (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  const uint32_t last = 4 * gfx::kQuadsPerChunk;
  EXPECT_EQ(std::vector<uint32_t>(batch.indices.end() - 6, batch.indices.end()),
            (std::vector<uint32_t>{last, last + 1, last + 3, last + 1, last + 2, last + 3}));
}

TEST(ShaderBatchTest, ClearKeepsCapacity) {
  Batch batch;
  draw(batch, Primitive::Quads, 400);
  const size_t capacity = batch.vertices.capacity();
  gfx::clearBatch(batch);
  EXPECT_TRUE(batch.vertices.empty());
  EXPECT_TRUE(batch.indices.empty());
  EXPECT_EQ(batch.vertices.capacity(), capacity);
  EXPECT_FALSE(batch.quadRun.open);
}

}  // namespace
