#pragma once
// The passes that turn a 3DS chunk tree into a model's records. Each takes
// the chunk reader over the file and the parse under way; the model receives
// only finished records. Internal to the loader: Model3ds::load and
// Model3ds::loadFromMemory are the public way in.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "model3ds/chunk_reader.h"
#include "model3ds/model3ds.h"

// One parse under way: the reader, the model being filled, the report its
// messages go to, and hashed name look-ups so that a file with many groups
// or nodes costs linear time.
struct ModelParse {
  ModelParse(ChunkReader& reader, Model& target, LoadReport& messages, std::string sourceName)
      : in(reader), model(target), report(messages), source(std::move(sourceName)) {}

  ChunkReader& in;
  Model& model;
  LoadReport& report;
  std::string source;  // names the input in messages
  std::unordered_map<std::string, uint32_t> materialIndex;  // first material of each name
  std::unordered_map<std::string, uint32_t> meshIndex;      // first mesh of each name

  // Adds "source: text" to the report's warnings (at most 100, then one
  // line saying the rest were omitted).
  void warn(const std::string& text);
  // A count read from the file, believed only as far as whole records of
  // recordBytes fit between the cursor and the end of chunk (and of the
  // data), so that no count reserves memory the data cannot fill. A cut is
  // reported unless quiet (a second reading of chunks already reported).
  uint32_t fitCount(uint32_t count, uint32_t recordBytes, const ChunkRef& chunk, const char* what,
                    const std::string& owner, bool quiet = false);
  const Material* materialNamed(const std::string& name) const;
  bool hasMeshNamed(const std::string& name) const;
};

// All passes over the reader's bytes, in order: materials, named objects,
// key-frame nodes, then the post-processing the model's normalMode asks for.
// Appends to the model's lists; false, with report.error, when there is no
// main or editor chunk or the baked tables would be too large.
bool parseModel(ModelParse& parse);
// The passes alone, without the post-processing: the records as the file
// holds them. False, with report.error, when there is no main or editor chunk.
bool readModelRecords(ModelParse& parse);

// The readers of single chunks. Each starts at the chunk's start and leaves
// the cursor anywhere inside it; the caller seeks on.
void readMaterial(ModelParse& parse, const ChunkRef& chunk);
void readTextureMap(ChunkReader& in, const ChunkRef& chunk, TextureMap& target);
void readMesh(ModelParse& parse, const ChunkRef& chunk, const std::string& name);
void readFaces(ModelParse& parse, const ChunkRef& chunk, Mesh& mesh);
ModelLight readLight(ChunkReader& in, const ChunkRef& chunk, const std::string& name);
ModelCamera readCamera(ChunkReader& in, const ChunkRef& chunk, const std::string& name);
// An object node: its keys when its name matches a mesh, empty lists
// otherwise. Raises the model's frameCount by the position track's frames.
ObjectNode readObjectNode(ModelParse& parse, const ChunkRef& chunk);
// Every node of the key-frame chunk (ambient, object, camera, target and
// light nodes) with its parent, instance name, pivot and tracks as read.
void readSceneNodes(ModelParse& parse, const ChunkRef& keyframes);
// A key's header: returns its frame and skips the spline values its flags announce.
uint32_t readKeyHeader(ChunkReader& in);
