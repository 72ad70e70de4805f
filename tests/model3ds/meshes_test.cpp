// Mesh chunks: vertices, mapping coordinates, faces, material and smoothing
// groups, the local matrix, and counts that the data cannot back.
#include <gtest/gtest.h>

#include "chunk_writer.h"
#include "model3ds/model3ds.h"

namespace {

// Four corners in the plane z = 0; the two faces below share the diagonal from corner 0 to corner
// 2.
const std::vector<std::array<float, 3>> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<std::array<uint16_t, 3>> kTwoFaces = {{0, 1, 2}, {0, 2, 3}};

// Builds a material group: the name, the number of faces, then the face indices. The lambda
// captures by value because it runs after this function has returned, when references to the
// parameters would no longer be valid.
ChunkBody group(const std::string& material, std::vector<uint16_t> faces) {
  return [=](ChunkWriter& w) {
    w.begin(0x4130).str(material).u16(static_cast<uint16_t>(faces.size()));
    for (uint16_t f : faces) w.u16(f);
    w.end();
  };
}

TEST(Meshes, MaterialGroupsFindMaterialsStoredAfterTheMeshes) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    writeMaterial(w, "first");
    writeMeshObject(w, "quad", kQuad, kTwoFaces, [](ChunkWriter& w) {
      // "second" is written after this mesh, so a name can only be looked up once the materials of
      // the whole file are known.
      group("second", {1})(w);
      group("missing", {0})(w);   // names no material: ignored
      group("second", {0, 7})(w);  // face 7 does not exist: skipped
      group("first", {})(w);
    });
    writeMaterial(w, "second");
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes)) << m.diagnostics.error;
  ASSERT_EQ(m.materials.size(), 2u);
  const Mesh& mesh = m.meshes.at(0);
  // One entry for each group whose material was found. "missing" leaves no entry, while "first"
  // has one although it lists no faces.
  EXPECT_EQ(mesh.groupMaterials, (std::vector<uint32_t>{1, 1, 0}));
  // Set by the third group, whose other index, 7, is skipped without losing this one.
  EXPECT_EQ(mesh.faces[0].material, 1u);
  EXPECT_EQ(mesh.faces[1].material, 1u);
  EXPECT_EQ(m.diagnostics.warnings.size(), 2u);  // the unknown name and the face beyond the list
}

TEST(Meshes, MappingCoordinatesBeforeTheVertexList) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("m").begin(0x4100);
    // At this point the mesh has no vertices yet, so the two pairs must be kept until the vertex
    // list arrives.
    w.begin(0x4140).u16(2).floats({0.5f, 0.25f, 0.75f, 1.0f}).end();
    w.begin(0x4110).u16(3).floats({1, 2, 3, 4, 5, 6, 7, 8, 9}).end();
    // Five pairs for three vertices. The values 0.1 to 0.4 belong to the entries 3 and 4, which do
    // not exist, so they must not make the arrays longer.
    w.begin(0x4140).u16(5).floats({0, 0, 0, 0, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f}).end();
    w.end().end();
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  const Mesh& mesh = m.meshes.at(0);
  ASSERT_EQ(mesh.vertexCount(), 3u);
  // Both coordinate sets always have to match the vertex count here, whatever the mapping lists
  // said, so one index serves for position and coordinates alike.
  EXPECT_EQ(mesh.texCoords.size(), 3u);
  EXPECT_EQ(mesh.texCoords2.size(), 3u);
  EXPECT_EQ(mesh.positions[2].z, 9.0f);
  // The second list overwrote the first below the vertex count and dropped the rest.
  EXPECT_EQ(mesh.texCoords[0].s, 0.0f);
  EXPECT_EQ(mesh.texCoords2[2].t, 0.0f);

  const auto onlyFirst = model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("m").begin(0x4100);
    w.begin(0x4140).u16(2).floats({0.5f, 0.25f, 0.75f, 1.0f}).end();
    w.begin(0x4110).u16(3).floats({1, 2, 3, 4, 5, 6, 7, 8, 9}).end();
    w.end().end();
  });
  ASSERT_TRUE(loadBytes(m, onlyFirst));
  const Mesh& kept = m.meshes.at(0);
  EXPECT_EQ(kept.vertexCount(), 3u);
  EXPECT_EQ(kept.texCoords[1].s, 0.75f);  // stored before the vertex list, kept
  // One mapping list fills both coordinate sets with the same values.
  EXPECT_EQ(kept.texCoords2[1].t, 1.0f);
  // The list had only two pairs, so the third vertex gets zeros.
  EXPECT_EQ(kept.texCoords[2].s, 0.0f);
  EXPECT_EQ(kept.positions[1].x, 4.0f);
}

TEST(Meshes, SmoothingGroupsDefaultToOne) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    writeMeshObject(w, "plain", kQuad, kTwoFaces);
    // The smoothing chunk sits inside the face list and holds one 32-bit mask per face. The second
    // mask uses the top bit, which must come through unsigned.
    writeMeshObject(w, "smoothed", kQuad, kTwoFaces,
                    [](ChunkWriter& w) { w.begin(0x4150).u32(4).u32(0x80000000u).end(); });
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  EXPECT_EQ(m.meshes[0].faces[0].smoothing, 1u);
  EXPECT_EQ(m.meshes[0].faces[1].smoothing, 1u);
  EXPECT_EQ(m.meshes[1].faces[0].smoothing, 4u);
  EXPECT_EQ(m.meshes[1].faces[1].smoothing, 0x80000000u);
}

TEST(Meshes, FacesNamingMissingVerticesAreDropped) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    // Takes index 0, which is also the value of a face without a material. "mat" thereby gets
    // index 1, and an assignment can be told from the default.
    writeMaterial(w, "other");
    writeMaterial(w, "mat");
    writeMeshObject(w, "bad", kQuad, {{0, 1, 2}, {0, 9, 3}, {2, 3, 0}}, [](ChunkWriter& w) {
      // Index 2 refers to the face list as stored. Face 1 names vertex 9 of 4 and is dropped, so
      // this face ends up at index 1. Dropping first would put index 2 beyond the list and give
      // the last face the mask 2 instead of 8.
      group("mat", {2})(w);
      w.begin(0x4150).u32(1).u32(2).u32(8).end();
    });
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  const Mesh& mesh = m.meshes.at(0);
  ASSERT_EQ(mesh.faces.size(), 2u);
  // Faces and triangles are parallel lists, so a dropped face has to leave both.
  ASSERT_EQ(mesh.triangles.size(), 2u);
  // The groups were applied in file order before the drop.
  EXPECT_EQ(mesh.faces[1].smoothing, 8u);
  EXPECT_EQ(mesh.faces[1].material, 1u);
  EXPECT_EQ(mesh.faces[0].material, 0u);
  for (const Triangle& t : mesh.triangles)
    for (uint16_t corner : t) EXPECT_LT(corner, mesh.vertexCount());
  ASSERT_EQ(m.diagnostics.warnings.size(), 1u);
  EXPECT_NE(m.diagnostics.warnings[0].find("1 of 3 faces"), std::string::npos) << m.diagnostics.warnings[0];
}

TEST(Meshes, CountsAreBelievedOnlyAsFarAsTheChunkHoldsThem) {
  // Counts of 65535 in chunks that hold two records: nothing is reserved for the rest.
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("liar").begin(0x4100);
    // Six floats hold two vertices of 12 bytes each, and that is how many are read.
    w.begin(0x4110).u16(65535).floats({1, 2, 3, 4, 5, 6}).end();
    w.begin(0x4140).u16(65535).floats({0.5f, 0.5f}).end();
    // Four 16-bit words make one face: three corners and a flag word. Its corners are 0, 1 and 1,
    // which the two vertices cover, so the face is not dropped.
    w.begin(0x4120).u16(65535).u16(0).u16(1).u16(1).u16(0).end();
    w.end().end();
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  const Mesh& mesh = m.meshes.at(0);
  EXPECT_EQ(m.diagnostics.verticesAsRead[0], 2u);
  EXPECT_EQ(mesh.texCoords[0].s, 0.5f);
  EXPECT_EQ(mesh.faces.size(), 1u);
  // One warning for each of the three false counts.
  EXPECT_EQ(m.diagnostics.warnings.size(), 3u);
}

TEST(Meshes, LocalMatrixIsStoredColumnMajor) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    writeMeshObject(w, "framed", kQuad, kTwoFaces, nullptr, [](ChunkWriter& w) {
      w.begin(0x4160).floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}).end();
    });
    writeMeshObject(w, "identity", kQuad, kTwoFaces);
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  // The file gives three axes and an origin of three floats each. Each gets a fourth value, 0 for
  // the axes and 1 for the origin, so the origin 10, 11, 12 lands at the elements 12 to 14.
  EXPECT_EQ(m.meshes[0].localMatrix,
            (std::array<float, 16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  EXPECT_EQ(m.meshes[1].localMatrix,
            (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  // Without a node the vertices stay as stored.
  EXPECT_EQ(m.meshes[0].positions[2].x, 1.0f);
  EXPECT_EQ(m.meshes[0].positions[2].y, 1.0f);
}

TEST(Meshes, NameLookupsFindTheFirstExactMatch) {
  Model3ds m;
  for (const char* name : {"Box", "box", "Box", "Box01"}) {
    Mesh mesh;
    mesh.setName(name);
    // The vertex count is the place in the list plus one, so it tells which of the meshes a lookup
    // found: the first "Box" has 1 vertex, the other one 3.
    mesh.resizeVertices(m.meshes.size() + 1);
    m.meshes.push_back(mesh);
    Material material;
    material.setName(name);
    material.index = static_cast<uint32_t>(m.materials.size());
    m.materials.push_back(material);
  }
  ASSERT_NE(m.findMesh("Box"), nullptr);
  EXPECT_EQ(m.findMesh("Box")->vertexCount(), 1u);
  EXPECT_EQ(m.findMesh("box")->vertexCount(), 2u);
  // A name that is only the beginning of "Box01" does not match, and "Box" and "box" above are
  // kept apart by case.
  EXPECT_EQ(m.findMesh("Box0"), nullptr);
  EXPECT_EQ(m.findMaterial("Box01")->index, 3u);
  EXPECT_EQ(m.findMaterial("Box")->index, 0u);
  EXPECT_EQ(m.findMaterial(""), nullptr);
}

}  // namespace
