// Loading whole files: the passes, failures and names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "chunk_writer.h"
#include "model3ds/model3ds.h"
#include "model3ds/parse.h"

namespace {

// The caller removes the file again. For an empty vector the write is skipped, since data() may
// then be null, but opening for writing has already created the file with zero length.
std::string writeTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Per process: ctest runs the cases of this file in parallel.
  const std::string path = ::testing::TempDir() + "zentrova_model3ds_" + std::to_string(getpid()) + "_" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// A camera whose far range is the very last 4 bytes of the file.
std::vector<uint8_t> cameraAtTheEnd() {
  return model3dsFile([](ChunkWriter& w) {
    w.begin(0x4000).str("Cam").begin(0x4700).floats({1, 2, 3, 4, 5, 6, 0, 50});
    // The camera is the last object and there is no key-frame data, so nothing follows these two
    // floats in the file.
    w.begin(0x4720).floats({2, 700}).end();
    w.end().end();
  });
}

TEST(Load, ReadsAFileWhoseLastValueEndsAtItsLastByte) {
  const std::string path = writeTempFile("camera.3ds", cameraAtTheEnd());
  Model3ds m;
  ASSERT_TRUE(m.load(path.c_str())) << m.diagnostics.error;
  ASSERT_EQ(m.cameras.size(), 1u);
  EXPECT_EQ(m.cameras[0].name(), "Cam");
  EXPECT_FLOAT_EQ(m.cameras[0].nearRange, 2.0f);
  // The read of the far range ends exactly at the file size. A bounds check that is one byte too
  // strict would lose the 700 and leave the default.
  EXPECT_FLOAT_EQ(m.cameras[0].farRange, 700.0f);
  std::remove(path.c_str());
}

TEST(Load, RefusesWhatIsNotALoadableFile) {
  const std::string empty = writeTempFile("empty.3ds", {});
  // Chunk ids are stored low byte first, so 'h' (0x68) and 'e' (0x65) read as 0x6568, the id named
  // in the expected message.
  const std::string text = writeTempFile("text.3ds", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
  ChunkWriter noEditor;
  // A proper main chunk that holds a version chunk and nothing else, so the load gets past the
  // first check and fails on the lack of editor data.
  noEditor.begin(0x4D4D).begin(0x0002).u32(3).end().end();
  const std::string bare = writeTempFile("bare.3ds", noEditor.bytes);
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {::testing::TempDir() + "no/such/file.3ds", "cannot open"},
      {empty, "the file is empty"},
      {text, "not a 3DS file (first chunk 0x6568, expected 0x4D4D)"},
      {bare, "no editor data (chunk 0x3D3D)"},
#ifdef _WIN32
      {::testing::TempDir(), "cannot open"},  // Windows does not open a folder
#else
      {::testing::TempDir(), "not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    Model3ds m;
    EXPECT_FALSE(m.load(c.path.c_str())) << c.path;
    // The message starts its description with the path and a colon, so a user who loads many files
    // can see which one failed.
    EXPECT_NE(m.diagnostics.error.find(c.path + ": "), std::string::npos) << m.diagnostics.error;
    EXPECT_NE(m.diagnostics.error.find(c.message), std::string::npos) << m.diagnostics.error;
    EXPECT_TRUE(m.meshes.empty() && m.materials.empty() && m.cameras.empty());
  }
  for (const std::string& p : {empty, text, bare}) std::remove(p.c_str());
}

TEST(Load, AnUnopenableFileLeavesTheModelAsItWas) {
  const std::string path = writeTempFile("camera2.3ds", cameraAtTheEnd());
  Model3ds m;
  ASSERT_TRUE(m.load(path.c_str()));
  // Opening comes before the model is cleared. The camera from the earlier load must therefore
  // still be there after this call returns false.
  EXPECT_FALSE(m.load("/nonexistent/zentrova.3ds"));
  EXPECT_EQ(m.cameras.size(), 1u);
  std::remove(path.c_str());
}

TEST(Load, ASecondLoadReplacesTheWholeModel) {
  const auto withNodes = model3dsFile(
      [](ChunkWriter& w) {
        writeMeshObject(w, "A", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
        w.begin(0x4000).str("Cam").begin(0x4700).floats({0, 0, 0, 0, 0, 1, 0, 50}).end().end();
      },
      [](ChunkWriter& w) {
        w.begin(0xB002).begin(0xB010).str("A").u16(0).u16(0).s16(-1).end();
        // A track of 40 frames without a single key. It still sets the model's frame count to 40,
        // which gives the second load something to reset.
        w.begin(0xB020).u16(0).u32(0).u32(40).u32(0).end().end();
      });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, withNodes));
  EXPECT_EQ(m.nodes.size(), 1u);
  EXPECT_EQ(m.frameCount, 40u);

  // The second file has no nodes, no camera and no key-frame data. Nothing in it would overwrite
  // those parts, so they are empty afterwards only if the load clears the model first.
  const auto plain = model3dsFile([](ChunkWriter& w) { writeMeshObject(w, "B", {{0, 0, 0}}, {}); });
  ASSERT_TRUE(loadBytes(m, plain));
  EXPECT_EQ(m.meshes.size(), 1u);
  EXPECT_TRUE(m.nodes.empty());
  EXPECT_TRUE(m.cameras.empty());
  EXPECT_EQ(m.frameCount, 0u);
}

TEST(Load, ALongObjectNameCostsOnlyItsTail) {
  // Longer than the 98 characters that are stored. The reader must still step over the whole name,
  // because the mesh chunk begins right after it; the three vertices and the face show that it was
  // found.
  const std::string longName(120, 'n');
  const auto bytes = model3dsFile([&](ChunkWriter& w) {
    writeMeshObject(w, longName, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    writeMeshObject(w, "second", {{0, 0, 0}}, {});
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  ASSERT_EQ(m.meshes.size(), 2u);
  EXPECT_EQ(m.meshes[0].name(), std::string(98, 'n'));  // stored cut to the reader's limit
  // One entry per mesh, in file order.
  EXPECT_EQ(m.diagnostics.verticesAsRead, (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(m.meshes[0].faces.size(), 1u);
  EXPECT_EQ(m.meshes[1].name(), "second");
}

TEST(Load, OnlyTheFirstChildOfANamedObjectDecidesItsKind) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    // A visibility flag first: the object yields no record.
    w.begin(0x4000).str("hidden").begin(0x4010).end().begin(0x4100).end().end();
    w.begin(0x4000).str("lamp").begin(0x4600).floats({1, 2, 3}).end().end();
    // A mesh chunk without any content still yields a mesh, here one without vertices.
    w.begin(0x4000).str("empty").begin(0x4100).end().end();
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  // "hidden" is not counted although it has a mesh chunk as its second child, since only the first
  // child was looked at.
  ASSERT_EQ(m.meshes.size(), 1u);
  EXPECT_EQ(m.meshes[0].name(), "empty");
  ASSERT_EQ(m.lights.size(), 1u);
  EXPECT_EQ(m.lights[0].name(), "lamp");
}

TEST(Load, AChildReachingPastItsObjectIsNotRead) {
  const auto bytes = model3dsFile([](ChunkWriter& w) {
    // The child claims 1000 bytes while its parent ends right after the child's header. The child
    // is passed over and the walk goes on from the end of the parent, which is how "fine" is still
    // reached.
    w.begin(0x4000).str("spill").header(0x4100, 1000).end();
    writeMeshObject(w, "fine", {{0, 0, 0}}, {});
  });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  ASSERT_EQ(m.meshes.size(), 1u);
  EXPECT_EQ(m.meshes[0].name(), "fine");
}

// A chunk's length includes its own 6-byte header. With a length below 6 the next chunk would
// start inside the current header, and with 0 the walk would stay in place for ever, so such a
// length ends the walk at that level.
TEST(Load, ZeroLengthChunksInEveryPassEndTheirWalk) {
  // A zero length in the editor chunk, inside a material, inside a mesh, in
  // a face list and in the key-frame data: the load ends, with what came before.
  const auto bytes = model3dsFile(
      [](ChunkWriter& w) {
        writeMaterial(w, "M", [](ChunkWriter& w) { w.header(0xA010, 0); });
        writeMeshObject(w, "A", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}},
                        [](ChunkWriter& w) { w.header(0x4150, 0); }, [](ChunkWriter& w) { w.header(0x4160, 0); });
        // Ends the walk over the editor data, so the mesh "B" written after it is not loaded.
        w.header(0x4000, 0);
        writeMeshObject(w, "B", {{0, 0, 0}}, {});
      },
      [](ChunkWriter& w) {
        w.begin(0xB002).header(0xB010, 0).end();
        // A length of 2 is just as impossible as 0 and ends the walk over the nodes.
        w.header(0xB002, 2);
      });
  Model3ds m;
  ASSERT_TRUE(loadBytes(m, bytes));
  EXPECT_EQ(m.materials.size(), 1u);
  ASSERT_EQ(m.meshes.size(), 1u);
  EXPECT_EQ(m.meshes[0].faces.size(), 1u);
  // The node chunk itself creates the record, even though its name chunk was unusable; the second
  // one, with length 2, adds none.
  EXPECT_EQ(m.nodes.size(), 1u);
}

TEST(Load, TruncatedFilesLoadWhatTheyHold) {
  const auto whole = model3dsFile([](ChunkWriter& w) {
    writeMaterial(w, "M", [](ChunkWriter& w) { w.begin(0xA020).colour24(255, 255, 255).end(); });
    writeMeshObject(w, "A", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  });
  // Every cut of the file: never a crash, and the main and editor headers decide.
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
    Model3ds m;
    const bool ok = loadBytes(m, part);
    // The main header takes 6 bytes, the version chunk 6 + 4 and the editor header 6, which makes
    // 22. A cut at 21 bytes fails; one at 22 loads a model with nothing in it.
    EXPECT_EQ(ok, cut >= 16 + 6) << cut;  // main, version chunk, editor header
    if (!ok) {
      EXPECT_FALSE(m.diagnostics.error.empty());
    }
    // Whatever a cut leaves of a mesh, its triangles must not name a vertex that was not read,
    // because such a corner would index past the vertex arrays.
    for (const Mesh& mesh : m.meshes)
      for (const Triangle& t : mesh.triangles)
        for (uint16_t corner : t) EXPECT_LT(corner, mesh.vertexCount());
  }
}

// Reading the records alone (what the parse-only fuzz target runs) gives
// them as the file holds them: vertices where they were stored, keys kept, no
// tables or normals; the whole load goes on to post-process the same records.
TEST(Load, RecordsAloneStayAsRead) {
  const std::vector<uint8_t> bytes = model3dsFile(
      [](ChunkWriter& w) {
        // The frame has the origin (10, 20, 30), so moving into local space takes vertex 1 from x
        // = 4 to 4 - 10 = -6. That makes it easy to tell whether the move has happened.
        writeMeshObject(w, "box", {{1, 2, 3}, {4, 2, 3}, {1, 5, 3}}, {{0, 1, 2}}, nullptr, [](ChunkWriter& m) {
          m.begin(0x4160).floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}).end();
        });
      },
      [](ChunkWriter& w) { writeNode(w, "box", {{0, {1, 1, 1}}, {8, {2, 2, 2}}}, {}, 8); });
  Model3ds whole, records;
  ASSERT_TRUE(whole.loadFromMemory(bytes.data(), bytes.size(), "whole")) << whole.diagnostics.error;
  ChunkReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The parse writes its records and its diagnostics into the same model, so a failure can be
  // reported from there as after a normal load.
  ModelParse parse(reader, records, records.diagnostics, "records");
  ASSERT_TRUE(readModelRecords(parse)) << records.diagnostics.error;
  ASSERT_EQ(records.meshes.size(), 1u);
  ASSERT_EQ(records.nodes.size(), 1u);
  EXPECT_FLOAT_EQ(records.meshes[0].positions[1].x, 4.0f);
  // A sum of squares is exactly zero only when the three components are zero, so this shows that
  // no normal has been computed yet.
  for (const Vec3f& n : records.meshes[0].normals) EXPECT_EQ(n.x * n.x + n.y * n.y + n.z * n.z, 0.0f);
  // At this stage the situation is the reverse of a finished load: the keys are present and the
  // table is empty.
  EXPECT_EQ(records.nodes[0].positionKeys.size(), 2u);
  EXPECT_TRUE(records.nodes[0].positionTable.empty());
  // The same file post-processed moves the vertices and bakes the table.
  EXPECT_NE(whole.meshes[0].positions[1].x, 4.0f);
  // The triangle lies in a plane of constant z, so its normal points along z. Squaring the
  // component accepts either direction and leaves the winding out of this check.
  EXPECT_NEAR(whole.meshes[0].normals[0].z * whole.meshes[0].normals[0].z, 1.0f, 1e-4f);
  EXPECT_FALSE(whole.nodes[0].positionTable.empty());
}

}  // namespace
