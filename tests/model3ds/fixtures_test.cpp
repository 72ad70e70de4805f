// Public .3ds files: each loads (the empty one is refused), the loaded model
// keeps its invariants, and the counts match the ones measured with another
// loader and listed in the folder's SOURCES.md. The committed fixtures are
// always there; the wider corpus (ZENTROVA_3DS_CORPUS) only on some machines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "model3ds/model3ds.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
  // The order matters: readListing fills this struct by position from regex groups 2 to 7.
  long meshes, vertices, faces, materials, lights, cameras;
};

// What a folder's SOURCES.md says: every file it names (in either table) and
// the "Counts measured" rows ("-" rows carry no counts).
struct Listing {
  std::set<std::string> named;
  std::map<std::string, Counts> measured;
};

Listing readListing(const fs::path& dir) {
  // If the file can't be opened, the loop reads nothing and the listing stays empty, which
  // checkFolder reports as a missing counts table.
  std::ifstream in(dir / "SOURCES.md");
  Listing listing;
  const std::regex name(R"(^\| (\S+\.3ds) \|)");
  // Text may follow the number in the meshes and lights columns, but the other counts must stand
  // alone. "| a.3ds | 2 (x) | 10 | 12 | 1 | 0 | 0 |" gives 2 meshes, 10 vertices, 12 faces, 1
  // material and no lights or cameras.
  const std::regex row(R"(^\| (\S+\.3ds) \| (\d+)[^|]*\| (\d+) \| (\d+) \| (\d+) \| (\d+)[^|]*\| (\d+) \|)");
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    // Matched apart from the counts, so a "-" row still names its file.
    if (std::regex_search(line, m, name)) listing.named.insert(m[1]);
    if (std::regex_search(line, m, row))
      listing.measured[m[1]] = {std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5]), std::stol(m[6]),
                                std::stol(m[7])};
  }
  return listing;
}

bool finite(const Vec3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectInvariants(const Model3ds& m, const std::string& file) {
  SCOPED_TRACE(file);
  ASSERT_EQ(m.diagnostics.verticesAsRead.size(), m.meshes.size());
  for (const Mesh& mesh : m.meshes) {
    const size_t n = mesh.vertexCount();
    // Triangle corners are 16-bit, so they can address vertices 0 to 65535 and no more.
    EXPECT_LE(n, 65536u);
    EXPECT_EQ(mesh.normals.size(), n);
    EXPECT_EQ(mesh.binormals.size(), n);
    EXPECT_EQ(mesh.tangents.size(), n);
    EXPECT_EQ(mesh.texCoords.size(), n);
    EXPECT_EQ(mesh.texCoords2.size(), n);
    // Fatal, because the loop below indexes triangles by face number.
    ASSERT_EQ(mesh.triangles.size(), mesh.faces.size());
    for (size_t i = 0; i < mesh.faces.size(); ++i) {
      const Face& f = mesh.faces[i];
      ASSERT_TRUE(f.a < n && f.b < n && f.c < n) << mesh.name();
      EXPECT_EQ(mesh.triangles[i], (Triangle{f.a, f.b, f.c}));
      // Without materials there is nothing to index, so the face's material number is left
      // unchecked.
      EXPECT_TRUE(m.materials.empty() || f.material < m.materials.size());
    }
    // Without materials this fails for any entry, so the list must then be empty.
    for (uint32_t g : mesh.groupMaterials) EXPECT_LT(g, m.materials.size());
    for (size_t v = 0; v < n; ++v) {
      ASSERT_TRUE(finite(mesh.tangents[v]) && finite(mesh.binormals[v])) << mesh.name() << " vertex " << v;
      // A normal may be non-finite only where its own position is; tangents and binormals get no
      // such exception.
      if (finite(mesh.positions[v])) {
        ASSERT_TRUE(finite(mesh.normals[v])) << mesh.name() << " vertex " << v;
      }
    }
  }
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const ObjectNode& node = m.nodes[i];
    // Nodes pair with meshes by index, and those past the last mesh carry no position table. With
    // 10 frames, a paired node holds 30 position and 40 rotation floats, and its keys and pivots
    // must be gone.
    if (i < m.meshes.size()) {
      EXPECT_EQ(node.positionTable.size(), 3u * m.frameCount);
      EXPECT_EQ(node.rotationTable.size(), 4u * m.frameCount);
      EXPECT_TRUE(node.positionKeys.empty() && node.rotationKeys.empty() && node.pivots.empty());
    } else {
      EXPECT_TRUE(node.positionTable.empty());
    }
  }
}

// Every .3ds file of dir loads and matches its row; the files and the listing agree.
void checkFolder(const fs::path& dir) {
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  const Listing listing = readListing(dir);
  ASSERT_FALSE(listing.measured.empty()) << "no counts table in " << dir / "SOURCES.md";
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    // Case counts here as in readListing's patterns, so "a.3DS" enters neither set.
    if (entry.path().extension() != ".3ds") continue;
    const std::string name = entry.path().filename().string();
    // Recorded before loading, so an empty file takes part in the final comparison too.
    files.insert(name);
    Model3ds m;
    const bool ok = m.load(entry.path().u8string().c_str());
    // An empty file must be refused with an error that says so. It needs a named row but no
    // counts.
    if (fs::file_size(entry.path()) == 0) {
      EXPECT_FALSE(ok) << name;
      EXPECT_NE(m.diagnostics.error.find("empty"), std::string::npos) << m.diagnostics.error;
      continue;
    }
    ASSERT_TRUE(ok) << name << ": " << m.diagnostics.error;
    // front() runs only when the check fails, so never on an empty list.
    EXPECT_TRUE(m.diagnostics.warnings.empty()) << name << ": " << m.diagnostics.warnings.front();
    expectInvariants(m, name);

    const auto row = listing.measured.find(name);
    // Fatal, because row is dereferenced below.
    ASSERT_NE(row, listing.measured.end()) << name << " has no counts in SOURCES.md";
    long vertices = 0, faces = 0;
    for (size_t i = 0; i < m.meshes.size(); ++i) {
      // Totals come from the as-read counts, not from vertexCount() of the loaded mesh.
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
  // A file dropped or added without its row shows here.
  EXPECT_EQ(files, listing.named) << "the .3ds files of " << dir << " and the ones SOURCES.md names differ";
}

TEST(Fixtures, CommittedFilesLoadAndMatchTheirCounts) { checkFolder(fs::path(ZENTROVA_FIXTURES_DIR) / "3ds"); }

TEST(Fixtures, CorpusFilesLoadAndMatchTheirCounts) {
  const fs::path corpus = ZENTROVA_3DS_CORPUS;
  // GTEST_SKIP returns from the test, so an absent corpus never reaches checkFolder's directory
  // assertion. A corpus that is present must meet the same rules as the committed folder,
  // including its own SOURCES.md.
  if (corpus.empty() || !fs::is_directory(corpus))
    GTEST_SKIP() << "3DS corpus absent (" << (corpus.empty() ? "ZENTROVA_3DS_CORPUS not set" : corpus.string())
                 << "): only the committed fixtures were read";
  checkFolder(corpus);
}

}  // namespace
