// The shared public .3ds files: each loads (the empty one is refused), the
// loaded model keeps its invariants, and the counts match the ones measured
// with another loader and listed in the fixtures' SOURCES.md.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "model3ds/model3ds.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(ZENTROVA_FIXTURES_DIR) / "3ds";

struct Counts {
  long meshes, vertices, faces, materials, lights, cameras;
};

// The "Counts measured" table of SOURCES.md: file -> counts ("-" rows skipped).
std::map<std::string, Counts> measuredCounts() {
  std::ifstream in(kDir / "SOURCES.md");
  std::map<std::string, Counts> table;
  const std::regex row(R"(^\| (\S+\.3ds) \| (\d+)[^|]*\| (\d+) \| (\d+) \| (\d+) \| (\d+)[^|]*\| (\d+) \|)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, row))
      table[m[1]] = {std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5]), std::stol(m[6]),
                     std::stol(m[7])};
  return table;
}

bool finite(const Vec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectInvariants(const Model3ds& m, const std::string& file) {
  SCOPED_TRACE(file);
  ASSERT_EQ(m.diagnostics.verticesAsRead.size(), m.meshes.size());
  for (const Mesh& mesh : m.meshes) {
    const size_t n = mesh.vertexCount();
    EXPECT_LE(n, 65536u);
    EXPECT_EQ(mesh.normals.size(), n);
    EXPECT_EQ(mesh.binormals.size(), n);
    EXPECT_EQ(mesh.tangents.size(), n);
    EXPECT_EQ(mesh.texCoords.size(), n);
    EXPECT_EQ(mesh.texCoords2.size(), n);
    ASSERT_EQ(mesh.triangles.size(), mesh.faces.size());
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
      const Face& f = mesh.faces[i];
      ASSERT_TRUE(f.a < n && f.b < n && f.c < n) << mesh.name();
      EXPECT_EQ(mesh.triangles[i], (Triangle{f.a, f.b, f.c}));
      EXPECT_TRUE(m.materials.empty() || f.material < m.materials.size());
    }
    for (uint32_t g : mesh.groupMaterials) EXPECT_LT(g, m.materials.size());
    for (size_t v = 0; v < n; ++v) {
      ASSERT_TRUE(finite(mesh.tangents[v]) && finite(mesh.binormals[v])) << mesh.name() << " vertex " << v;
      if (finite(mesh.positions[v])) {
        ASSERT_TRUE(finite(mesh.normals[v])) << mesh.name() << " vertex " << v;
      }
    }
  }
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const ObjectNode& node = m.nodes[i];
    if (i < m.meshes.size()) {
      EXPECT_EQ(node.positionTable.size(), 3u * m.frameCount);
      EXPECT_EQ(node.rotationTable.size(), 4u * m.frameCount);
      EXPECT_TRUE(node.positionKeys.empty() && node.rotationKeys.empty() && node.pivots.empty());
    } else {
      EXPECT_TRUE(node.positionTable.empty());
    }
  }
}

TEST(Fixtures, EveryFileLoadsAndMatchesTheMeasuredCounts) {
  ASSERT_TRUE(fs::is_directory(kDir)) << kDir;
  const std::map<std::string, Counts> measured = measuredCounts();
  ASSERT_GE(measured.size(), 27u) << "SOURCES.md table not found";
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kDir)) {
    if (entry.path().extension() != ".3ds") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    Model3ds m;
    const bool ok = m.load(entry.path().u8string().c_str());
    if (fs::file_size(entry.path()) == 0) {
      EXPECT_FALSE(ok) << name;
      EXPECT_NE(m.diagnostics.error.find("empty"), std::string::npos) << m.diagnostics.error;
      continue;
    }
    ASSERT_TRUE(ok) << name << ": " << m.diagnostics.error;
    EXPECT_TRUE(m.diagnostics.warnings.empty()) << name << ": " << m.diagnostics.warnings.front();
    expectInvariants(m, name);

    const auto row = measured.find(name);
    ASSERT_NE(row, measured.end()) << name << " is not listed in SOURCES.md";
    long vertices = 0, faces = 0;
    for (size_t i = 0; i < m.meshes.size(); ++i) {
      vertices += m.diagnostics.verticesAsRead[i];
      faces += static_cast<long>(m.meshes[i].faces.size());
    }
    const Counts& c = row->second;
    EXPECT_EQ(static_cast<long>(m.meshes.size()), c.meshes) << name;
    EXPECT_EQ(vertices, c.vertices) << name;
    EXPECT_EQ(faces, c.faces) << name;
    EXPECT_EQ(static_cast<long>(m.materials.size()), c.materials) << name;
    EXPECT_EQ(static_cast<long>(m.lights.size()), c.lights) << name;
    EXPECT_EQ(static_cast<long>(m.cameras.size()), c.cameras) << name;
  }
  EXPECT_EQ(files, 28u);
}

}  // namespace
