// Loading the shared public .3ds files: this engine's loader beside two peer
// loaders from Debian, lib3ds and assimp, on the same files in the same run.
//
// What each one does per file:
//   Ours/...          Model3ds::load: one read, the chunk passes, key-frame
//                     tables, local space, smoothing-group normals and tangents.
//   Ours_NoNormals/...  the same parse from memory with normalMode 0 (no
//                     normals or tangents): the cost of reading alone.
//   Lib3ds/...        lib3ds_file_load: reads the chunk tree into its records
//                     (no normals).
//   Assimp/...        Assimp::Importer::ReadFile with no post-processing
//                     flags; its 3DS importer still builds its scene graph,
//                     splits meshes by material and computes smoothing-group
//                     normals.
// "All" loads every file once per iteration (the empty one is skipped).
#include <benchmark/benchmark.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model3ds/model3ds.h"
#include "model3ds/parse.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> fixtureFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(ZENTROVA_FIXTURES_DIR) / "3ds"))
    if (e.path().extension() == ".3ds" && fs::file_size(e.path()) > 0) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<std::string>& allFiles() {
  static const std::vector<std::string> files = fixtureFiles();
  return files;
}

int64_t totalBytes(const std::vector<std::string>& files) {
  int64_t n = 0;
  for (const std::string& f : files) n += static_cast<int64_t>(fs::file_size(f));
  return n;
}

// Each loader: loads one file, returns the face count it read (so the work
// cannot be dropped and the loaders can be told apart if they disagree).
size_t loadOurs(const std::string& path) {
  Model3ds model;
  if (!model.load(path.c_str())) return 0;
  size_t faces = 0;
  for (const Mesh& m : model.meshes) faces += m.faces.size();
  return faces;
}

size_t loadLib3ds(const std::string& path) {
  Lib3dsFile* file = lib3ds_file_load(path.c_str());
  if (file == nullptr) return 0;
  size_t faces = 0;
  for (Lib3dsMesh* m = file->meshes; m != nullptr; m = m->next) faces += m->faces;
  lib3ds_file_free(file);
  return faces;
}

size_t loadAssimp(const std::string& path) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, 0);
  if (scene == nullptr) return 0;
  size_t faces = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
  return faces;
}

template <size_t (*Load)(const std::string&)>
void run(benchmark::State& state, std::vector<std::string> files) {
  size_t faces = 0;
  for (auto _ : state) {
    for (const std::string& f : files) faces += Load(f);
    benchmark::DoNotOptimize(faces);
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(files));
  state.counters["faces"] = static_cast<double>(faces) / static_cast<double>(state.iterations());
}

void runOursNoNormals(benchmark::State& state, std::vector<std::string> files) {
  std::vector<std::vector<uint8_t>> contents;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t faces = 0;
  for (auto _ : state) {
    for (const std::vector<uint8_t>& bytes : contents) {
      Model3ds model;
      model.normalMode = 0;
      ChunkReader in(bytes.data(), static_cast<uint32_t>(bytes.size()));
      ModelParse parse(in, model, model.diagnostics, "bench");
      parseModel(parse);
      for (const Mesh& m : model.meshes) faces += m.faces.size();
    }
    benchmark::DoNotOptimize(faces);
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(files));
  state.counters["faces"] = static_cast<double>(faces) / static_cast<double>(state.iterations());
}

// A few files that stand for the kinds in the set: one big mesh, many
// meshes, a long animation, many small objects.
const char* const kSingles[] = {"blitz3d_gnome.3ds", "celestia_apollo.3ds", "blitz3d_mak_robotic.3ds",
                                "celestia_cassini.3ds"};

int registerAll() {
  const std::vector<std::string>& files = allFiles();
  struct Loader {
    const char* name;
    void (*fn)(benchmark::State&, std::vector<std::string>);
  } loaders[] = {{"Ours", run<loadOurs>},
                 {"Ours_NoNormals", runOursNoNormals},
                 {"Lib3ds", run<loadLib3ds>},
                 {"Assimp", run<loadAssimp>}};
  for (const Loader& l : loaders) {
    benchmark::RegisterBenchmark((std::string(l.name) + "/All").c_str(), l.fn, files)->Unit(benchmark::kMillisecond);
    for (const char* single : kSingles) {
      const std::string path = (fs::path(ZENTROVA_FIXTURES_DIR) / "3ds" / single).string();
      benchmark::RegisterBenchmark((std::string(l.name) + "/" + single).c_str(), l.fn, std::vector<std::string>{path})
          ->Unit(benchmark::kMillisecond);
    }
  }
  return 0;
}

const int registered = registerAll();

}  // namespace
