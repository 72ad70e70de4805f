// Loading a 3DS file: one read into one buffer, then the passes over the
// chunk tree in order (materials, named objects, key-frame nodes) and the
// post-processing.
#include "model3ds/model3ds.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

constexpr size_t kMaxWarnings = 100;

// Releases a list's storage, not just its elements.
template <typename T>
void freeList(std::vector<T>& list) {
  std::vector<T>().swap(list);
}

std::string hex4(uint32_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id & 0xFFFFu);
  return text;
}

}  // namespace

// ---- Model

Model::~Model() = default;

void Model::reset() {
  meshes.clear();
  lights.clear();
  materials.clear();
  normalMode = 2;
}

const Material* Model::findMaterial(const std::string& name) const {
  for (const Material& m : materials)
    if (m.name() == name) return &m;
  return nullptr;
}

const Mesh* Model::findMesh(const std::string& name) const {
  for (const Mesh& m : meshes)
    if (m.name() == name) return &m;
  return nullptr;
}

// ---- Model3ds

struct Model3ds::NameIndex {
  std::unordered_map<std::string, uint32_t> materials;  // first material of each name
  std::unordered_map<std::string, uint32_t> meshes;     // first mesh of each name
};

Model3ds::~Model3ds() = default;

bool Model3ds::load(const char* path) {
  diagnostics = LoadReport();
  const std::string name = path != nullptr ? path : "(null)";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(path ? std::fopen(path, "rb") : nullptr,
                                                        &std::fclose);
  if (!file) {
    diagnostics.error = name + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::error_code regularError;
  if (!std::filesystem::is_regular_file(name, regularError)) {
    diagnostics.error = name + ": not a regular file";
    return false;
  }
  long length = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) length = std::ftell(file.get());
  if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
    diagnostics.error = name + ": cannot determine the file size";
    return false;
  }
  if (length == 0) {
    diagnostics.error = name + ": the file is empty";
    return false;
  }
  if (static_cast<uint64_t>(length) > kMaxInputSize) {
    diagnostics.error = name + ": the file is larger than 4 GiB";
    return false;
  }
  const size_t bytes = static_cast<size_t>(length);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]());
  if (!buffer) {
    diagnostics.error = name + ": cannot allocate " + std::to_string(bytes) + " bytes";
    return false;
  }
  if (std::fread(buffer.get(), 1, bytes, file.get()) != bytes) {
    diagnostics.error = name + ": cannot read the whole file";
    return false;
  }
  file.reset();
  return parseBuffer(buffer.get(), bytes, name);
}

bool Model3ds::loadFromMemory(const uint8_t* bytes, size_t length, const char* name) {
  diagnostics = LoadReport();
  const std::string source = name != nullptr ? name : "<memory>";
  if (bytes == nullptr || length == 0) {
    diagnostics.error = source + ": the input is empty";
    return false;
  }
  if (static_cast<uint64_t>(length) > kMaxInputSize) {
    diagnostics.error = source + ": the input is larger than 4 GiB";
    return false;
  }
  return parseBuffer(bytes, length, source);
}

bool Model3ds::parseBuffer(const uint8_t* bytes, size_t length, const std::string& name) {
  sourceName_ = name;
  // A load replaces the whole model: nodes and cameras of an earlier file
  // would otherwise be paired with, or listed beside, this file's records.
  nodes.clear();
  cameras.clear();
  frameCount = 0;
  currentNode = ObjectNode();
  reset();

  data = bytes;
  size = static_cast<uint32_t>(length);
  cursor = 0;
  const bool ok = parse();
  data = nullptr;
  size = 0;
  cursor = 0;
  if (!ok) {
    // Never leave half a model behind a failed load.
    reset();
    nodes.clear();
    cameras.clear();
    frameCount = 0;
    currentNode = ObjectNode();
    objectName[0] = '\0';
    diagnostics.verticesAsRead.clear();
  }
  return ok;
}

void Model3ds::warn(const std::string& text) {
  if (diagnostics.warnings.size() < kMaxWarnings) {
    diagnostics.warnings.push_back(sourceName_ + ": " + text);
  } else if (diagnostics.warnings.size() == kMaxWarnings) {
    diagnostics.warnings.push_back(sourceName_ + ": further warnings omitted");
  }
}

const Material* Model3ds::materialNamed(const std::string& name) const {
  if (index_ == nullptr) return findMaterial(name);
  const auto it = index_->materials.find(name);
  return it == index_->materials.end() ? nullptr : &materials[it->second];
}

bool Model3ds::hasMeshNamed(const std::string& name) const {
  if (index_ == nullptr) return findMesh(name) != nullptr;
  return index_->meshes.count(name) != 0;
}

bool Model3ds::parse() {
  NameIndex index;
  index_ = &index;
  const bool ok = parsePasses();
  index_ = nullptr;
  return ok;
}

bool Model3ds::parsePasses() {
  if (size < 6) {
    diagnostics.error = sourceName_ + ": too short for a 3DS file (" + std::to_string(size) + " bytes)";
    return false;
  }
  seek(0);
  const ChunkRef main = readChunkHeader();
  if (main.id != 0x4D4D) {
    diagnostics.error = sourceName_ + ": not a 3DS file (first chunk " + hex4(main.id) + ", expected 0x4D4D)";
    return false;
  }
  ChunkRef editor{0x3D3D};
  seek(main.start);
  if (!findChunk(editor, main)) {
    diagnostics.error = sourceName_ + ": no editor data (chunk 0x3D3D) in the main chunk";
    return false;
  }

  // Materials first, whatever their place in the file, so that the meshes'
  // material groups find them by name.
  seek(editor.start);
  for (ChunkRef m{0xAFFF}; findChunk(m, editor);) {
    readMaterial(m);
    seek(m.end);
  }
  for (const Material& m : materials) index_->materials.emplace(m.name(), m.index);

  // Named objects: a mesh, a light or a camera, decided by the first child.
  seek(editor.start);
  for (ChunkRef o{0x4000}; findChunk(o, editor);) {
    readString(objectName, 99, o.end);
    const ChunkRef h = readChunkHeader();
    // The object chunk must hold its child; a child reaching past it would
    // overlap the next object and let one file's bytes be read many times.
    if (h.end >= h.start && h.end <= o.end) {
      if (h.id == 0x4100) readMesh(h);
      else if (h.id == 0x4600) readLight(h);
      else if (h.id == 0x4700) readCamera(h);
    }
    seek(o.end);
  }
  for (uint32_t i = 0; i < meshes.size(); ++i) index_->meshes.emplace(meshes[i].name(), i);

  // Key-frame nodes, each appended whether or not its name matched a mesh.
  seek(main.start);
  ChunkRef keyframes{0xB000};
  if (findChunk(keyframes, main)) {
    seek(keyframes.start);
    for (ChunkRef n{0xB002}; findChunk(n, keyframes);) {
      currentNode.pivots.clear();
      currentNode.rotationKeys.clear();
      currentNode.positionKeys.clear();
      readObjectNode(n);
      seek(n.end);
      nodes.push_back(currentNode);
    }
  }

  if (postProcessing && !postProcess()) return false;
  cursor = 0;
  objectName[0] = '\0';
  return true;
}

bool Model3ds::postProcess() {
  // Mesh i is paired with node i; meshes beyond the node list have no node:
  // they get no tables and keep their vertices as stored in the file.
  const size_t paired = std::min(meshes.size(), nodes.size());
  if (static_cast<uint64_t>(frameCount) * paired > kMaxNodeFrames) {
    diagnostics.error = sourceName_ + ": key-frame tables too large (" + std::to_string(frameCount) +
                        " frames x " + std::to_string(paired) + " nodes; at most " +
                        std::to_string(kMaxNodeFrames) + " node-frames are accepted)";
    return false;
  }
  for (size_t i = 0; i < paired; ++i) bakeRotations(nodes[i]);
  for (size_t i = 0; i < paired; ++i) bakePositions(nodes[i]);
  for (size_t i = 0; i < paired; ++i) toLocalSpace(meshes[i], nodes[i]);
  for (Mesh& mesh : meshes) {
    if (normalMode == 1) {
      computeNormals(mesh, false);
    } else if (normalMode == 2) {
      if (!computeNormals(mesh, true))
        warn("mesh \"" + mesh.name() + "\": smoothing-group split stopped at " +
             std::to_string(kMaxVertices) + " vertices; the remaining groups share vertices");
      computeTangents(mesh);
    }
  }
  for (size_t i = 0; i < paired; ++i) {
    freeList(nodes[i].pivots);
    freeList(nodes[i].rotationKeys);
    freeList(nodes[i].positionKeys);
  }
  return true;
}
