// The glTF the writer makes of every committed .3ds file (and of the corpus,
// when there is one), read back by assimp: each mesh instance, placed by the
// node transforms assimp composes, stands where the 3DS editor data puts the
// mesh (the key-frame hierarchy's first frame with its pivots, rotations and
// parents must reproduce the editor's placement), with the indices written.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model3ds/gltf.h"
#include "model3ds/model3ds.h"

namespace fs = std::filesystem;

namespace {

struct P3 {
  double x, y, z;
};

// Where the file's editor data puts vertex v of mesh i, in 3DS axes: the
// loader keeps a mesh paired with a node in its local frame (axis lengths
// kept), every other mesh as stored.
P3 editorPosition(const Model3ds& model, size_t i, size_t v) {
  const Mesh& mesh = model.meshes[i];
  const Vec3f& p = mesh.positions[v];
  if (i >= model.nodes.size()) return {p.x, p.y, p.z};
  const std::array<float, 16>& l = mesh.localMatrix;
  P3 out{l[12], l[13], l[14]};
  const float local[3] = {p.x, p.y, p.z};
  for (int k = 0; k < 3; ++k) {
    const double length = std::sqrt(double(l[4 * k]) * l[4 * k] + double(l[4 * k + 1]) * l[4 * k + 1] +
                                    double(l[4 * k + 2]) * l[4 * k + 2]);
    const double c = length > 0 ? local[k] / length : local[k];
    out.x += l[4 * k] * c;
    out.y += l[4 * k + 1] * c;
    out.z += l[4 * k + 2] * c;
  }
  return out;
}

aiMatrix4x4 worldOf(const aiNode* node) {
  aiMatrix4x4 m = node->mTransformation;
  for (const aiNode* p = node->mParent; p != nullptr; p = p->mParent) m = p->mTransformation * m;
  return m;
}

void collect(const aiNode* node, std::vector<const aiNode*>& out) {
  out.push_back(node);
  for (unsigned i = 0; i < node->mNumChildren; ++i) collect(node->mChildren[i], out);
}

struct Agreement {
  size_t instances = 0, vertices = 0, far = 0;  // far: vertices off by more than the tolerance
  double worst = 0;
};

// Checks one file; returns how well the instances agree.
Agreement check(const fs::path& file) {
  Agreement result;
  Model3ds model;
  if (!model.load(file.string().c_str())) return result;  // the loader's own tests cover failures
  const GltfOutput out = writeGltf(model, file.filename().string(), GltfOptions());
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(out.glb.data(), out.glb.size(), 0, "glb");
  EXPECT_NE(scene, nullptr) << file << ": assimp: " << importer.GetErrorString();
  if (scene == nullptr) return result;

  // Every aiMesh is one primitive: a 3DS mesh's triangles of one material.
  // assimp names it after the glTF mesh (with "-N" for the N-th primitive)
  // and lists them in the order it meets them in the node tree.
  struct Primitive {
    size_t mesh;
    std::vector<uint32_t> indices;
    bool used = false;
  };
  std::vector<Primitive> primitives;
  for (size_t i = 0; i < model.meshes.size(); ++i) {
    const Mesh& mesh = model.meshes[i];
    std::map<uint32_t, std::vector<uint32_t>> byMaterial;
    for (size_t f = 0; f < mesh.triangles.size(); ++f) {
      const uint32_t m = mesh.faces[f].material < model.materials.size() ? mesh.faces[f].material : UINT32_MAX;
      for (uint16_t c : mesh.triangles[f]) byMaterial[m].push_back(c);
    }
    if (mesh.vertexCount() == 0) continue;
    for (auto& group : byMaterial) primitives.push_back({i, std::move(group.second)});
  }
  EXPECT_EQ(primitives.size(), scene->mNumMeshes) << file;
  std::vector<size_t> sourceOf(scene->mNumMeshes, SIZE_MAX);
  for (unsigned k = 0; k < scene->mNumMeshes; ++k) {
    const aiMesh* a = scene->mMeshes[k];
    std::vector<uint32_t> read;
    for (unsigned f = 0; f < a->mNumFaces; ++f)
      for (unsigned c = 0; c < a->mFaces[f].mNumIndices; ++c) read.push_back(a->mFaces[f].mIndices[c]);
    const std::string name = a->mName.C_Str();
    for (Primitive& p : primitives) {
      const std::string& own = model.meshes[p.mesh].name();
      const bool named = name == own || (name.size() > own.size() && name.compare(0, own.size(), own) == 0 &&
                                         name[own.size()] == '-');
      if (p.used || !named || a->mNumVertices != model.meshes[p.mesh].vertexCount() || read != p.indices) continue;
      p.used = true;
      sourceOf[k] = p.mesh;
      break;
    }
    EXPECT_NE(sourceOf[k], SIZE_MAX) << file << ": assimp's mesh " << name << " (" << a->mNumVertices
                                     << " vertices) matches no primitive written";
  }

  // Model size, for the tolerance: 1e-4 of the largest extent, at least 1e-4.
  double extent = 0;
  for (size_t i = 0; i < model.meshes.size(); ++i)
    for (size_t v = 0; v < model.meshes[i].vertexCount(); ++v) {
      const P3 p = editorPosition(model, i, v);
      extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
  const double tolerance = std::max(1e-4, extent * 1e-4);

  std::vector<const aiNode*> nodes;
  collect(scene->mRootNode, nodes);
  for (const aiNode* node : nodes) {
    const aiMatrix4x4 world = worldOf(node);
    for (unsigned k = 0; k < node->mNumMeshes; ++k) {
      const aiMesh* a = scene->mMeshes[node->mMeshes[k]];
      const size_t i = sourceOf.at(node->mMeshes[k]);
      if (i == SIZE_MAX) continue;
      ++result.instances;
      double worst = 0;
      for (unsigned v = 0; v < a->mNumVertices && v < model.meshes[i].vertexCount(); ++v) {
        const aiVector3D w = world * a->mVertices[v];
        const P3 expected = editorPosition(model, i, v);
        // glTF (x, y, z) is 3DS (x, -z, y).
        const double d = std::max({std::fabs(w.x - expected.x), std::fabs(-w.z - expected.y), std::fabs(w.y - expected.z)});
        worst = std::max(worst, d);
        ++result.vertices;
        if (d > tolerance) ++result.far;
      }
      result.worst = std::max(result.worst, worst / std::max(extent, 1e-9));
    }
  }
  return result;
}

// Files whose first key frame is not the pose of the editor data, and why:
// their instances are read back but not required to stand where the editor
// puts them.
const std::map<std::string, std::string> kExplained = {
    {"assimp_RotatingCube.3ds", "saved at frame 28800: the editor data shows that frame's pose, not the first"},
    {"assimp_CameraRollAnimWithChildObject.3ds",
     "Box02 hangs below the camera, whose key-frame node is no parent in glTF: it stands as if at the top"},
    {"blitz3d_hearse.3ds",
     "its pivots are the objects' origins: the key frames put each object lower by its origin than the editor "
     "data does (assimp's own reading of the .3ds places them as we do)"},
};

void report(const fs::path& file, const Agreement& a) {
  const std::string name = file.filename().string();
  const auto explained = kExplained.find(name);
  std::printf("%-40s instances %zu vertices %zu off %zu worst %.2g of the model's size%s%s\n", name.c_str(),
              a.instances, a.vertices, a.far, a.worst, explained != kExplained.end() ? ": " : "",
              explained != kExplained.end() ? explained->second.c_str() : "");
  if (explained == kExplained.end())
    EXPECT_EQ(a.far, 0u) << file << ": " << a.far << " of " << a.vertices << " vertices off";
  else
    EXPECT_NE(a.far, 0u) << file << ": listed as explained, but every vertex agrees";
}

std::vector<fs::path> filesIn(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".3ds") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(GltfReadBack, CommittedFixturesStandWhereTheEditorPutsThem) {
  const std::vector<fs::path> files = filesIn(ZENTROVA_FIXTURES_DIR "/3ds");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    report(file, check(file));
  }
}

TEST(GltfReadBack, CorpusStandsWhereTheEditorPutsIt) {
  const std::string corpus = ZENTROVA_3DS_CORPUS;
  if (corpus.empty() || !fs::is_directory(corpus)) GTEST_SKIP() << "3DS corpus absent";
  for (const fs::path& file : filesIn(corpus)) {
    report(file, check(file));
  }
}
