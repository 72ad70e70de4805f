// Face and vertex normals, the smoothing-group split, tangents and binormals.
#include <gtest/gtest.h>

#include <cmath>

#include "chunk_writer.h"
#include "model3ds/model3ds.h"
#include "model3ds/parse.h"
#include "model3ds/post_process.h"

namespace {

Mesh meshOf(const std::vector<Vec3f>& positions, const std::vector<std::array<uint16_t, 3>>& corners,
            const std::vector<uint32_t>& smoothing = {}) {
  Mesh mesh;
  mesh.resizeVertices(positions.size());
  mesh.positions = positions;
  for (size_t i = 0; i < corners.size(); ++i) {
    Face f;
    f.a = corners[i][0];
    f.b = corners[i][1];
    f.c = corners[i][2];
    if (i < smoothing.size()) f.smoothing = smoothing[i];
    mesh.faces.push_back(f);
  }
  mesh.triangles.resize(mesh.faces.size());
  return mesh;
}

// Two triangles folded along the edge 0-2: one in z = 0, one in x = 1... y plane.
Mesh foldedPair(uint32_t s0, uint32_t s1) {
  return meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}}, {s0, s1});
}

void expectVec(const Vec3f& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-6) << what;
  EXPECT_NEAR(v.y, y, 1e-6) << what;
  EXPECT_NEAR(v.z, z, 1e-6) << what;
}

TEST(Normals, NormalizeScalesToUnitLengthAndKeepsZero) {
  Vec3f v{3, 0, 4};
  v.normalize();
  expectVec(v, 0.6f, 0, 0.8f, "3 0 4");
  Vec3f zero;
  zero.normalize();
  expectVec(zero, 0, 0, 0, "zero");
  Vec3f tiny{1e-30f, 0, 0};
  tiny.normalize();
  expectVec(tiny, 1, 0, 0, "tiny");
}

TEST(Normals, SharedSmoothingGroupAveragesAcrossTheEdge) {
  Mesh mesh = foldedPair(1, 1);
  EXPECT_TRUE(computeNormals(mesh, true));
  EXPECT_EQ(mesh.vertexCount(), 4u);
  expectVec(mesh.faces[0].normal, 0, 0, 1, "face 0");
  expectVec(mesh.faces[1].normal, 1, 0, 0, "face 1");
  const float h = std::sqrt(0.5f);
  expectVec(mesh.normals[0], h, 0, h, "shared vertex 0");
  expectVec(mesh.normals[2], h, 0, h, "shared vertex 2");
  expectVec(mesh.normals[1], 0, 0, 1, "vertex 1");
  expectVec(mesh.normals[3], 1, 0, 0, "vertex 3");
  EXPECT_EQ(mesh.triangles[1], (Triangle{0, 2, 3}));
}

TEST(Normals, DifferentSmoothingValuesSplitTheSharedVertices) {
  // 1/2 share no bit; 3/1 share bit 0 but are still different values.
  for (auto [s0, s1] : {std::pair<uint32_t, uint32_t>{1, 2}, {3, 1}, {0, 1}}) {
    Mesh mesh = foldedPair(s0, s1);
    EXPECT_TRUE(computeNormals(mesh, true));
    ASSERT_EQ(mesh.vertexCount(), 6u) << s0 << "/" << s1;
    EXPECT_EQ(mesh.texCoords2.size(), 6u);
    // The second triangle uses the copies, appended in vertex order.
    EXPECT_EQ(mesh.triangles[0], (Triangle{0, 1, 2}));
    EXPECT_EQ(mesh.triangles[1], (Triangle{4, 5, 3}));
    expectVec(mesh.positions[4], 0, 0, 0, "copy of 0");
    expectVec(mesh.positions[5], 0, 1, 0, "copy of 2");
    for (int v : {0, 1, 2}) expectVec(mesh.normals[v], 0, 0, 1, "first face's vertices");
    for (int v : {3, 4, 5}) expectVec(mesh.normals[v], 1, 0, 0, "second face's vertices");
  }
}

TEST(Normals, EachFurtherGroupGetsOneCopyInOrderOfAppearance) {
  // Vertex 0 used by faces with values 1, 2, 1, 4: groups 1, 2, 4; copies for 2 then 4.
  Mesh mesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                     {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}}, {1, 2, 1, 4});
  computeNormals(mesh, true);
  // Vertex 0 gets copies 5 (value 2) and 6 (value 4). Then vertex 1 (faces
  // with 1, 4) gets 7 for face 3; vertex 2 (1, 2) gets 8 for face 1; vertex 3
  // (2, 1: value 2 comes first) gets 9 for face 2; vertex 4 (1, 4) gets 10.
  EXPECT_EQ(mesh.vertexCount(), 11u);
  EXPECT_EQ(mesh.triangles[0], (Triangle{0, 1, 2}));
  EXPECT_EQ(mesh.triangles[1], (Triangle{5, 8, 3}));
  EXPECT_EQ(mesh.triangles[2], (Triangle{0, 9, 4}));
  EXPECT_EQ(mesh.triangles[3], (Triangle{6, 10, 7}));
}

TEST(Normals, DegenerateFacesAndUnusedVerticesContributeNothing) {
  Mesh mesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 1, 2}, {1, 1, 1}, {0, 0, 2}});
  computeNormals(mesh, true);
  expectVec(mesh.faces[1].normal, 0, 0, 0, "degenerate face");
  expectVec(mesh.normals[1], 0, 0, 1, "vertex of a good and a degenerate face");
  expectVec(mesh.normals[3], 0, 0, 0, "unreferenced vertex");
  for (const Vec3f& n : mesh.normals) EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
}

TEST(Normals, TangentsFollowTheMappingAndDegenerateMappingsGiveZero) {
  // A face in z = 0 whose s runs along x and t along y.
  Mesh mesh = meshOf({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {{0, 1, 2}, {1, 3, 2}});
  mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  computeNormals(mesh, true);
  computeTangents(mesh);
  expectVec(mesh.faces[0].tangent, 2, 0, 0, "face tangent: dP/ds");
  expectVec(mesh.faces[0].binormal, 0, 2, 0, "face binormal: dP/dt");
  for (size_t v = 0; v < 4; ++v) {
    expectVec(mesh.tangents[v], 1, 0, 0, "vertex tangent");
    expectVec(mesh.binormals[v], 0, -1, 0, "tangent x normal");
  }

  // No mapping at all (every coordinate zero), and a mapping so thin that
  // the quotient overflows: no NaN or infinity anywhere.
  for (float thin : {0.0f, 1e-30f}) {
    Mesh flat = meshOf({{0, 0, 0}, {1e10f, 0, 0}, {0, 1e10f, 0}}, {{0, 1, 2}});
    flat.texCoords = {{0, 0}, {thin, 0}, {0, thin == 0.0f ? 0.0f : 1.0f}};
    computeNormals(flat, true);
    computeTangents(flat);
    for (const Vec3f& t : flat.tangents) expectVec(t, 0, 0, 0, "no tangent");
    for (const Vec3f& b : flat.binormals) expectVec(b, 0, 0, 0, "no binormal");
    expectVec(flat.faces[0].tangent, 0, 0, 0, "degenerate face tangent");
  }
}

TEST(Normals, ModeOneSmoothsWithoutSplittingOrTangents) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    writeMeshObject(w, "m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}},
                    [](ChunkWriter& w) { w.begin(0x4150).u32(1).u32(2).end(); },
                    [](ChunkWriter& w) { w.begin(0x4140).u16(4).floats({0, 0, 1, 0, 0, 1, 1, 1}).end(); });
  });
  for (int mode : {1, 2, 3}) {
    Model3ds m;
    m.normalMode = mode;
    ChunkReader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ModelParse parse(in, m, m.diagnostics, "test");
    ASSERT_TRUE(parseModel(parse));
    const Mesh& mesh = m.meshes.at(0);
    EXPECT_EQ(mesh.vertexCount(), mode == 2 ? 6u : 4u) << mode;
    const float h = std::sqrt(0.5f);
    if (mode == 1) expectVec(mesh.normals[0], h, 0, h, "smoothed across groups");
    if (mode != 2) {
      for (const Vec3f& t : mesh.tangents) expectVec(t, 0, 0, 0, "no tangents");
    } else {
      expectVec(mesh.tangents[1], 1, 0, 0, "tangent along s");
    }
    if (mode == 3) expectVec(mesh.normals[0], 0, 0, 0, "nothing computed");
  }
}

TEST(Normals, TheSplitStopsBeforeIndicesOutgrowSixteenBits) {
  // 65,535 vertices; vertex 0 is shared by three smoothing values and needs
  // two copies, but only index 65,535 is left.
  std::vector<Vec3f> positions(65535);
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = {float(i % 256), float(i / 256), 0};
  Mesh mesh = meshOf(positions, {{0, 1, 256}, {0, 256, 2}, {0, 2, 257}}, {1, 2, 4});
  EXPECT_FALSE(computeNormals(mesh, true));
  EXPECT_EQ(mesh.vertexCount(), 65536u);
  EXPECT_EQ(mesh.triangles[1][0], 65535);
  EXPECT_EQ(mesh.triangles[2][0], 0);  // no room: the third group keeps the shared vertex
  for (const Triangle& t : mesh.triangles)
    for (uint16_t corner : t) EXPECT_LT(corner, mesh.vertexCount());
  computeTangents(mesh);
  EXPECT_EQ(mesh.tangents.size(), 65536u);
}

}  // namespace
