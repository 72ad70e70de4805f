// Object nodes: key tracks, the frame-count rule, baked tables, the pairing
// of nodes with meshes and the move into local space.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "chunk_writer.h"
#include "model3ds/matrix4.h"
#include "model3ds/model3ds.h"

namespace {

// One vertex on each axis, so a test on vertex 0 or vertex 2 shows what a transform did to that
// axis alone.
const std::vector<std::array<float, 3>> kTriangle = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<std::array<uint16_t, 3>> kOneFace = {{0, 1, 2}};

// A file with one mesh "m" and the given key-frame content.
Model3ds& loadWithNodes(Model3ds& model, const ChunkBody& keyframes, const ChunkBody& meshChildren = nullptr) {
  const auto bytes = model3dsFile(
      [&](ChunkWriter& w) { writeMeshObject(w, "m", kTriangle, kOneFace, nullptr, meshChildren); }, keyframes);
  EXPECT_TRUE(loadBytes(model, bytes)) << model.diagnostics.error;
  return model;
}

// The table holds x, y, z for one frame after another, so frame 5 starts at float 15. The index is
// not checked here; the caller must know that the table covers the frame.
std::array<float, 3> positionAt(const ObjectNode& n, size_t frame) {
  return {n.positionTable[frame * 3], n.positionTable[frame * 3 + 1], n.positionTable[frame * 3 + 2]};
}

// Four floats per frame, the axis x, y, z and then the angle: frame 10 starts at float 40. In the
// test key lists the angle comes first, so the order differs between input and table.
std::array<float, 4> rotationAt(const ObjectNode& n, size_t frame) {
  const float* r = &n.rotationTable[frame * 4];
  return {r[0], r[1], r[2], r[3]};
}

TEST(Keyframes, PositionTracksInterpolateAndHoldAfterTheLastKey) {
  Model3ds m;
  // Two keys ten frames apart in a track of 20 frames. Frame 5 is half way, so it gets 0 + (10 -
  // 0) * 5 / 10 = 5 for x. The last key's own frame already shows its exact value, and frames 10
  // to 19 repeat it.
  loadWithNodes(m, [](ChunkWriter& w) { writeNode(w, "m", {{0, {0, 0, 0}}, {10, {10, 20, -30}}}, {}, 20); });
  ASSERT_EQ(m.frameCount, 20u);
  const ObjectNode& n = m.nodes.at(0);
  ASSERT_EQ(n.positionTable.size(), 60u);
  EXPECT_EQ(positionAt(n, 0), (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(positionAt(n, 5), (std::array<float, 3>{5, 10, -15}));
  EXPECT_FLOAT_EQ(positionAt(n, 9)[0], 9.0f);
  for (size_t f = 10; f < 20; ++f) EXPECT_EQ(positionAt(n, f), (std::array<float, 3>{10, 20, -30})) << f;
  // The keys and pivots serve only to bake the tables and are dropped once the load is done. Code
  // that works on a loaded model has to read the tables.
  EXPECT_TRUE(n.positionKeys.empty());
  EXPECT_TRUE(n.rotationKeys.empty());
  EXPECT_TRUE(n.pivots.empty());
}

TEST(Keyframes, FramesBeforeTheFirstKeyHoldItsPosition) {
  Model3ds m;
  loadWithNodes(m, [](ChunkWriter& w) { writeNode(w, "m", {{5, {1, 2, 3}}, {7, {3, 2, 1}}}, {}, 8); });
  const ObjectNode& n = m.nodes.at(0);
  // The table starts at frame 0 although the first key is at frame 5, so the gap is filled with
  // the first key's value. Interpolation sets in after frame 5; frame 6 is half way between 1 and
  // 3 and gives 2.
  for (size_t f = 0; f <= 5; ++f) EXPECT_EQ(positionAt(n, f), (std::array<float, 3>{1, 2, 3})) << f;
  EXPECT_EQ(positionAt(n, 6), (std::array<float, 3>{2, 2, 2}));
  EXPECT_EQ(positionAt(n, 7), (std::array<float, 3>{3, 2, 1}));
}

TEST(Keyframes, RotationTableIsTheRunningSumRelativeToTheFirstKey) {
  Model3ds m;
  // Each rotation key gives an angle relative to the key before it. The base angle 0.5 stays out
  // of the table, so the angles at frames 0, 10 and 20 are 0, 0.25 and 0.25 + 0.25 = 0.5.
  loadWithNodes(m, [](ChunkWriter& w) {
    writeNode(w, "m", {{0, {0, 0, 0}}},
              {{0, {0.5f, 0, 0, 1}}, {10, {0.25f, 0, 1, 0}}, {20, {0.25f, 1, 0, 0}}}, 30);
  });
  const ObjectNode& n = m.nodes.at(0);
  ASSERT_EQ(n.rotationTable.size(), 120u);
  // The first key is the base; its axis is the file's negated.
  EXPECT_EQ(n.baseRotation, (std::array<float, 4>{-0.0f, -0.0f, -1, 0.5f}));
  // The table starts from zero, axis included, because the first key is held in baseRotation.
  // Anything that plays the table has to combine it with that base.
  EXPECT_EQ(rotationAt(n, 0), (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(rotationAt(n, 5)[1], -0.5f);   // axis moving towards the second key's (0, -1, 0)
  EXPECT_FLOAT_EQ(rotationAt(n, 5)[3], 0.125f);
  EXPECT_FLOAT_EQ(rotationAt(n, 10)[3], 0.25f);
  EXPECT_FLOAT_EQ(rotationAt(n, 10)[1], -1.0f);
  // Half way between the sums at frames 10 and 20: 0.25 + 0.25 * 0.5 = 0.375. The sums are
  // interpolated, not the single key angles, which would give 0.25 here.
  EXPECT_FLOAT_EQ(rotationAt(n, 15)[3], 0.375f);
  for (size_t f = 20; f < 30; ++f) {
    EXPECT_FLOAT_EQ(rotationAt(n, f)[3], 0.5f) << f;
    EXPECT_FLOAT_EQ(rotationAt(n, f)[0], -1.0f) << f;
  }
}

TEST(Keyframes, OneRotationKeyLeavesTheTableZero) {
  Model3ds m;
  loadWithNodes(m, [](ChunkWriter& w) { writeNode(w, "m", {{0, {0, 0, 0}}}, {{0, {1.5f, 0, 0, 1}}}, 4); });
  const ObjectNode& n = m.nodes.at(0);
  // With no second key there is no turn to add to the base, so the key's angle of 1.5 shows up in
  // baseRotation alone.
  for (float v : n.rotationTable) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(n.baseRotation, (std::array<float, 4>{-0.0f, -0.0f, -1, 1.5f}));
}

TEST(Keyframes, KeyFlagsSkipTheirExtraValues) {
  // Bits 15..11 each announce a 4-byte value before the key's own values; bits 0..4 announce none.
  for (uint16_t flags : {0x0000, 0x8000, 0x0001, 0x001F, 0xF800, 0x4800}) {
    // 0xF800 announces five values, 20 bytes, and 0x4800 sets bits 14 and 11, so 8 bytes. Both
    // keys carry the flags: a wrong skip in the first key would also shift the start of the
    // second, which the check at frame 2 would show.
    Model3ds m;
    loadWithNodes(m, [&](ChunkWriter& w) {
      writeNode(w, "m", {{0, {1, 2, 3}, flags}, {2, {5, 6, 7}, flags}}, {}, 3);
    });
    const ObjectNode& n = m.nodes.at(0);
    EXPECT_EQ(positionAt(n, 0), (std::array<float, 3>{1, 2, 3})) << flags;
    EXPECT_EQ(positionAt(n, 2), (std::array<float, 3>{5, 6, 7})) << flags;
  }
}

// The model has one frame count, the largest that its position tracks ask for and at least 1 once
// there is such a track. The counts are compared as signed numbers, so 0x80000000 loses to 12 and
// alone gives 1.
TEST(Keyframes, FrameCountRule) {
  struct Case {
    std::vector<uint32_t> trackFrames;  // one node per value
    uint32_t frameCount;
  } cases[] = {
      {{}, 0},                         // no position track: stays 0
      {{0}, 1},                        // word 0 still gives one frame
      {{0, 0}, 1},
      {{30, 100, 7}, 100},             // the largest
      {{0x80000000u}, 1},              // "negative" as a signed count
      {{0x80000000u, 12}, 12},
  };
  for (const Case& c : cases) {
    Model3ds m;
    loadWithNodes(m, [&](ChunkWriter& w) {
      for (uint32_t frames : c.trackFrames) writeNode(w, "m", {{0, {1, 1, 1}}}, {}, frames);
    });
    EXPECT_EQ(m.frameCount, c.frameCount);
    if (!m.nodes.empty()) {
      // Tables follow the model's count and not the node's own. In the case {30, 100, 7} node 0
      // asks for 30 frames but gets 3 * 100 position floats and 4 * 100 rotation floats. There is
      // only one mesh, so node 0 is the one that is paired with it.
      EXPECT_EQ(m.nodes[0].positionTable.size(), 3u * c.frameCount);
      EXPECT_EQ(m.nodes[0].rotationTable.size(), 4u * c.frameCount);
    }
  }
}

// 0x7FFFFFFF is the largest positive signed count, so the rule for negative counts does not catch
// it. At 7 floats, or 28 bytes, a frame, the tables of one node would take about 60 GB, so the
// size has to be checked before the allocation.
TEST(Keyframes, AHugeFrameCountIsRefusedBeforeAnyTableIsMade) {
  // About 200 bytes asking for 2^31 - 1 frames: refused, nothing allocated.
  Model3ds m;
  const auto bytes = model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "m", kTriangle, kOneFace); },
                                  [](ChunkWriter& w) { writeNode(w, "m", {{0, {1, 1, 1}}}, {}, 0x7FFFFFFFu); });
  EXPECT_FALSE(loadBytes(m, bytes));
  EXPECT_NE(m.diagnostics.error.find("key-frame tables too large (2147483647 frames x 1 nodes"), std::string::npos)
      << m.diagnostics.error;
  // The refusal comes after the file has been read, yet it must not leave records behind that have
  // no tables.
  EXPECT_TRUE(m.meshes.empty() && m.nodes.empty());
  EXPECT_EQ(m.frameCount, 0u);

  // The limit counts frames of all paired nodes together: right at it, the load goes through.
  const uint32_t frames = static_cast<uint32_t>(Model3ds::kMaxNodeFrames / 2);
  const auto atLimit = model3dsFile(
      [](ChunkWriter& w) {
        writeMeshObject(w, "m", kTriangle, kOneFace);
        writeMeshObject(w, "n", kTriangle, kOneFace);
      },
      [&](ChunkWriter& w) {
        writeNode(w, "m", {{0, {1, 1, 1}}}, {}, frames);
        // This node has no track of its own but is paired with mesh "n", so it gets full-length
        // tables too and counts towards the limit: two nodes at half the limit each.
        writeNode(w, "n");
      });
  EXPECT_TRUE(loadBytes(m, atLimit)) << m.diagnostics.error;
  EXPECT_EQ(m.nodes.at(1).rotationTable.size(), 4u * frames);
}

TEST(Keyframes, KeyCountsAreBelievedOnlyAsFarAsTheTrackHoldsKeys) {
  Model3ds m;
  loadWithNodes(m, [](ChunkWriter& w) {
    // The node is written by hand so that the key count can disagree with the data. The track
    // header is a 16-bit flag word and three 32-bit words, of which the second is the frame count,
    // 5, and the third the key count.
    w.begin(0xB002).begin(0xB010).str("m").u16(0).u16(0).s16(-1).end();
    w.begin(0xB020).u16(0).u32(0).u32(5).u32(0xFFFFFFFFu);  // four billion keys claimed
    // The one key that is really there: frame, flag word and three floats, 18 bytes. Reading must
    // stop at the end of the chunk, keep this key and hold it through frame 4.
    w.u32(0).u16(0).floats({1, 2, 3}).end().end();
  });
  EXPECT_EQ(positionAt(m.nodes.at(0), 4), (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(m.diagnostics.warnings.size(), 1u);
}

// Keys are used in stored order and not sorted. With keys at frames 10, 30 and 20 in a table of
// 40, the first segment fills 10 to 29, the second is empty because it would run backwards, and
// the last key then overwrites 20 to 39.
TEST(Keyframes, KeysOutOfOrderGiveTheTableOfWritingSegmentsInKeyOrder) {
  // Reference: every segment written in key order, later ones overwriting.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const uint32_t frameCount = 1 + random() % 40;
    std::vector<TestKey> keys;
    // Key frames go up to 49 while the table has at most 40, so some keys lie beyond its end. The
    // values k, k * k and -k differ from key to key and show which one filled a frame.
    for (int k = 0, n = 1 + random() % 8; k < n; ++k)
      keys.push_back({static_cast<uint32_t>(random() % 50), {float(k), float(k * k), float(-k)}});
    // The whole table starts out as the first key's position, which is what frames keep when no
    // segment reaches them. This fill sets x; the loop below sets y and z.
    std::vector<float> expected(frameCount * 3, keys[0].values[0]);
    for (uint32_t i = 0; i < frameCount; ++i) {
      expected[i * 3 + 1] = keys[0].values[1];
      expected[i * 3 + 2] = keys[0].values[2];
    }
    for (size_t j = 0; j < keys.size(); ++j) {
      const bool last = j + 1 == keys.size();
      // The end is cut to the table length, and the cut end is also the divisor below. From a key
      // at 10 to one at 50 in 40 frames, frame 25 is at 15 / 30 = 0.5, not 15 / 40.
      const uint32_t start = keys[j].frame, end = last ? frameCount : std::min(keys[j + 1].frame, frameCount);
      const TestKey& to = last ? keys[j] : keys[j + 1];
      for (uint32_t i = start; i < end; ++i) {
        // No division by zero can happen: the loop body runs only when start is below end. The
        // arithmetic stays in double and is rounded once on storing, because the tables are
        // compared for exact equality afterwards.
        const double t = double(i - start) / double(end - start);
        for (int c = 0; c < 3; ++c)
          expected[i * 3 + c] = static_cast<float>(keys[j].values[c] + (to.values[c] - keys[j].values[c]) * t);
      }
    }
    Model3ds m;
    loadWithNodes(m, [&](ChunkWriter& w) { writeNode(w, "m", keys, {}, frameCount); });
    ASSERT_EQ(m.nodes.at(0).positionTable.size(), expected.size());
    EXPECT_EQ(m.nodes[0].positionTable, expected) << "round " << round;
  }
}

TEST(Keyframes, NodesPairWithMeshesByPosition) {
  // A dummy node (no such mesh) first: it takes index 0 and mesh 0 gets its empty tables.
  const auto bytes = model3dsFile(
      [](ChunkWriter& w) {
        writeMeshObject(w, "a", kTriangle, kOneFace);
        writeMeshObject(w, "b", kTriangle, kOneFace);
        // Its frame has the origin (5, 5, 5). If this mesh were moved into local space, vertex 0
        // would get x = 1 - 5 = -4 instead of the 1 checked at the end.
        writeMeshObject(w, "c", kTriangle, kOneFace, nullptr, [](ChunkWriter& w) {
          w.begin(0x4160).floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5}).end();
        });
      },
      [](ChunkWriter& w) {
        // The nines are there to be noticed: if the dummy's track were read, they would appear in
        // the table of node 0, which is expected to hold zeros.
        writeNode(w, "$$$DUMMY", {{0, {9, 9, 9}}}, {}, 4);
        writeNode(w, "a", {{0, {1, 2, 3}}}, {}, 4);
      });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  ASSERT_EQ(m.nodes.size(), 2u);
  EXPECT_EQ(m.frameCount, 4u);  // the dummy's track was never read; "a"'s was
  EXPECT_EQ(positionAt(m.nodes[0], 3), (std::array<float, 3>{0, 0, 0}));  // mesh "a" is paired with the dummy
  EXPECT_EQ(positionAt(m.nodes[1], 3), (std::array<float, 3>{1, 2, 3}));  // mesh "b" with a's node
  // Mesh "c" has no node: no tables, and its vertices stay where the file put them.
  EXPECT_EQ(m.meshes[2].positions[0].x, 1.0f);
  EXPECT_EQ(m.meshes[2].positions[2].z, 1.0f);
}

// A vertex loses the frame's origin, goes through the inverse of the axes and is then multiplied
// by the axis lengths. For the scaled axes, (1, 0, 0) is -0.5 Y', so the inverse gives (0, -0.5,
// 0) and the length 2 makes it (0, -1, 0).
TEST(Keyframes, LocalSpaceUndoesTheFrameButKeepsTheScale) {
  struct Case {
    const char* what;
    // Three floats each for the axes X', Y' and Z', then three for the origin.
    std::vector<float> matrix;  // the twelve floats of 0x4160
    std::array<float, 3> vertex0;  // from (1, 0, 0)
    std::array<float, 3> vertex2;  // from (0, 0, 1)
    // The pivot is negated and multiplied by the axis lengths, but the origin is not taken off:
    // the first case has the origin (1, 2, 3) and still gives (-1, -1, -1).
    std::array<float, 3> pivot;    // from (1, 1, 1)
  } cases[] = {
      {"identity with origin", {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}, {0, -2, -3}, {-1, -2, -2}, {-1, -1, -1}},
      // Axes X' = 2Y, Y' = -2X, Z' = 2Z: rotated back, the size stays.
      {"scaled axes", {0, 2, 0, -2, 0, 0, 0, 0, 2, 0, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-2, -2, -2}},
      // Singular: only the origin is removed, the axis lengths (1, 1, 0) still apply.
      {"singular", {1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {-1, -1, -0}},
  };
  for (const Case& c : cases) {
    Model3ds m;
    // The node has no keys and asks for no frames. Being paired with the mesh is enough to have
    // the vertices moved.
    loadWithNodes(
        m, [](ChunkWriter& w) { writeNode(w, "m", {}, {}, 0, {1, 1, 1}); },
        [&](ChunkWriter& w) {
          w.begin(0x4160);
          for (float v : c.matrix) w.f32(v);
          w.end();
        });
    const Mesh& mesh = m.meshes.at(0);
    EXPECT_NEAR(mesh.positions[0].x, c.vertex0[0], 1e-6) << c.what;
    EXPECT_NEAR(mesh.positions[0].y, c.vertex0[1], 1e-6) << c.what;
    EXPECT_NEAR(mesh.positions[0].z, c.vertex0[2], 1e-6) << c.what;
    EXPECT_NEAR(mesh.positions[2].x, c.vertex2[0], 1e-6) << c.what;
    EXPECT_NEAR(mesh.positions[2].y, c.vertex2[1], 1e-6) << c.what;
    EXPECT_NEAR(mesh.positions[2].z, c.vertex2[2], 1e-6) << c.what;
    EXPECT_EQ(m.nodes[0].pivot, c.pivot) << c.what;
  }
}

TEST(Matrix, InverseTransformAndScale) {
  // A quarter turn around z, whose inverse differs from the matrix itself, so a routine that just
  // copied its input would not bring the vector back.
  const Matrix4 rotation(0, -1, 0, 0,  //
                         1, 0, 0, 0,   //
                         0, 0, 1, 0,   //
                         0, 0, 0, 1);
  Matrix4 inverse;
  rotation.inverse3x3(inverse);
  const Vector v = inverse.transform(rotation.transform(Vector(1, 2, 3)));
  EXPECT_DOUBLE_EQ(v.x, 1);
  EXPECT_DOUBLE_EQ(v.y, 2);
  EXPECT_DOUBLE_EQ(v.z, 3);
  EXPECT_EQ(v.kind, 1);

  Matrix4 s = rotation;
  // Source and destination are the same matrix, so the result must be right even when the output
  // overwrites the input. The bottom right element is scaled along with the rest.
  s.scaled(3, s);
  EXPECT_EQ(s.m[1][0], 3);
  EXPECT_EQ(s.m[3][3], 3);

  // The second row is twice the first, so the 3x3 determinant is 0 and there is no inverse; the
  // result has to be the identity.
  const Matrix4 singular(1, 2, 3, 0, 2, 4, 6, 0, 1, 1, 1, 0, 0, 0, 0, 1);
  // Filled with nines so that an element which the call failed to write would stand out.
  Matrix4 out(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  singular.inverse3x3(out);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out.m[r][c], r == c ? 1 : 0);
}

}  // namespace
