// Loading a 3DS file: one read into one buffer, then the passes over the
// chunk tree (parse.h) and the post-processing.
#include "model3ds/model3ds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "model3ds/chunk_reader.h"
#include "model3ds/parse.h"

// ---- Model

Model::~Model() = default;

// Pointers handed out by findMaterial and findMesh dangle after this. parseBuffer runs it both
// before a parse and after a failed one, and clears the remaining lists itself.
void Model::reset() {
  meshes.clear();
  lights.clear();
  materials.clear();
  normalMode = 2;
}

// Linear scan in list order; the result points into the vector, so it lasts only until the list
// changes.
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

Model3ds::~Model3ds() = default;

bool Model3ds::load(const char* path) {
  diagnostics = LoadReport();
  const std::string name = path != nullptr ? path : "(null)";
  // The deleter closes the file on every early return; a null handle is never passed to fclose.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(path ? std::fopen(path, "rb") : nullptr,
                                                        &std::fclose);
  if (!file) {
    diagnostics.error = name + ": cannot open: " + std::strerror(errno);
    return false;
  }
  // Some platforms let fopen open a directory, so the type is checked before the size is trusted.
  // With the error_code overload a failed query yields false instead of throwing.
  std::error_code regularError;
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(name), regularError)) {
    diagnostics.error = name + ": not a regular file";
    return false;
  }
  // Stays -1 when the seek to the end fails, so the test below covers that and a failed ftell
  // alike; its second seek rewinds for the read.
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
  // The limit is 4294967295, so an input of exactly 4 GiB is already refused.
  if (static_cast<uint64_t>(length) > kMaxInputSize) {
    diagnostics.error = name + ": the file is larger than 4 GiB";
    return false;
  }
  const size_t bytes = static_cast<size_t>(length);
  // The nothrow form returns null when memory runs out, which becomes an ordinary load error.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]());
  if (!buffer) {
    diagnostics.error = name + ": cannot allocate " + std::to_string(bytes) + " bytes";
    return false;
  }
  if (std::fread(buffer.get(), 1, bytes, file.get()) != bytes) {
    diagnostics.error = name + ": cannot read the whole file";
    return false;
  }
  // The parse works from the buffer alone, so the file need not stay open. Only from here on is
  // the previous model touched.
  file.reset();
  return parseBuffer(buffer.get(), bytes, name);
}

// The bytes are parsed in place, not copied here, so they must stay valid until the call returns.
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
  // A load replaces the whole model: nodes and cameras of an earlier file
  // would otherwise be paired with, or listed beside, this file's records.
  nodes.clear();
  cameras.clear();
  sceneNodes.clear();
  frameCount = 0;
  // Also puts normalMode back to 2 before post-processing reads it, so a value set before the load
  // does not carry over.
  reset();

  // Both callers have checked length against kMaxInputSize, so the cast loses nothing.
  ChunkReader in(bytes, static_cast<uint32_t>(length));
  ModelParse parse(in, *this, diagnostics, name);
  const bool ok = parseModel(parse);
  // Failure can come after all records are read: 3 paired nodes of 2000000 frames make 6000000
  // node-frames, above the 4194304 allowed. The error and warnings are kept.
  if (!ok) {
    // Never leave half a model behind a failed load.
    reset();
    nodes.clear();
    cameras.clear();
    sceneNodes.clear();
    frameCount = 0;
    diagnostics.verticesAsRead.clear();
    diagnostics.keysAsRead.clear();
    diagnostics.hasSegment = false;
  }
  return ok;
}
