// The order of the passes over a 3DS chunk tree, the post-processing that
// follows them, and the parse's messages and name look-ups.
#include "model3ds/parse.h"

#include <algorithm>
#include <cstdio>

#include "model3ds/chunk_ids.h"
#include "model3ds/post_process.h"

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

// Materials first, whatever their place in the file, so that the meshes'
// material groups find them by name.
void materialPass(ModelParse& parse, const ChunkRef& editor) {
  ChunkReader& in = parse.in;
  in.seek(editor.start);
  for (ChunkRef m{chunk_id::kMaterial}; in.findChunk(m, editor);) {
    readMaterial(parse, m);
    in.seek(m.end);
  }
  for (const Material& m : parse.model.materials) parse.materialIndex.emplace(m.name(), m.index);
}

// Named objects: a mesh, a light or a camera, decided by the first child.
void objectPass(ModelParse& parse, const ChunkRef& editor) {
  ChunkReader& in = parse.in;
  Model& model = parse.model;
  in.seek(editor.start);
  for (ChunkRef o{chunk_id::kNamedObject}; in.findChunk(o, editor);) {
    char name[100];
    in.readString(name, 99, o.end);
    const ChunkRef h = in.readChunkHeader();
    // The object chunk must hold its child; a child reaching past it would
    // overlap the next object and let one file's bytes be read many times.
    if (h.end >= h.start && h.end <= o.end) {
      if (h.id == chunk_id::kTriangleMesh) readMesh(parse, h, name);
      else if (h.id == chunk_id::kLight) model.lights.push_back(readLight(in, h, name));
      else if (h.id == chunk_id::kCamera) model.cameras.push_back(readCamera(in, h, name));
    }
    in.seek(o.end);
  }
  for (uint32_t i = 0; i < model.meshes.size(); ++i) parse.meshIndex.emplace(model.meshes[i].name(), i);
}

// Key-frame nodes, each appended whether or not its name matched a mesh.
void nodePass(ModelParse& parse, const ChunkRef& main) {
  ChunkReader& in = parse.in;
  in.seek(main.start);
  ChunkRef keyframes{chunk_id::kKeyframes};
  if (!in.findChunk(keyframes, main)) return;
  in.seek(keyframes.start);
  for (ChunkRef n{chunk_id::kObjectNode}; in.findChunk(n, keyframes);) {
    parse.model.nodes.push_back(readObjectNode(parse, n));
    const ObjectNode& node = parse.model.nodes.back();
    parse.report.keysAsRead.push_back({static_cast<uint32_t>(node.positionKeys.size()),
                                       static_cast<uint32_t>(node.rotationKeys.size())});
    in.seek(n.end);
  }
  readSceneNodes(parse, keyframes);
  // The segment's two frame numbers, when its chunk holds both.
  in.seek(keyframes.start);
  ChunkRef segment{chunk_id::kKeyframeSegment};
  if (in.findChunk(segment, keyframes) && segment.end >= segment.start && segment.end - segment.start >= 8) {
    parse.report.hasSegment = true;
    parse.report.segmentStart = in.readU32();
    parse.report.segmentEnd = in.readU32();
  }
}

// Mesh i is paired with node i; meshes beyond the node list have no node:
// they get no tables and keep their vertices as stored in the file.
bool postProcess(ModelParse& parse) {
  Model& model = parse.model;
  const size_t paired = std::min(model.meshes.size(), model.nodes.size());
  if (static_cast<uint64_t>(model.frameCount) * paired > Model3ds::kMaxNodeFrames) {
    parse.report.error = parse.source + ": key-frame tables too large (" + std::to_string(model.frameCount) +
                         " frames x " + std::to_string(paired) + " nodes; at most " +
                         std::to_string(Model3ds::kMaxNodeFrames) + " node-frames are accepted)";
    return false;
  }
  for (size_t i = 0; i < paired; ++i) bakeRotations(model.nodes[i], model.frameCount);
  for (size_t i = 0; i < paired; ++i) bakePositions(model.nodes[i], model.frameCount);
  for (size_t i = 0; i < paired; ++i) toLocalSpace(model.meshes[i], model.nodes[i]);
  for (Mesh& mesh : model.meshes) {
    if (model.normalMode == 1) {
      computeNormals(mesh, false);
    } else if (model.normalMode == 2) {
      if (!computeNormals(mesh, true))
        parse.warn("mesh \"" + mesh.name() + "\": smoothing-group split stopped at " +
                   std::to_string(Model3ds::kMaxVertices) + " vertices; the remaining groups share vertices");
      computeTangents(mesh);
    }
  }
  for (size_t i = 0; i < paired; ++i) {
    freeList(model.nodes[i].pivots);
    freeList(model.nodes[i].rotationKeys);
    freeList(model.nodes[i].positionKeys);
  }
  return true;
}

}  // namespace

void ModelParse::warn(const std::string& text) {
  if (report.warnings.size() < kMaxWarnings) {
    report.warnings.push_back(source + ": " + text);
  } else if (report.warnings.size() == kMaxWarnings) {
    report.warnings.push_back(source + ": further warnings omitted");
  }
}

uint32_t ModelParse::fitCount(uint32_t count, uint32_t recordBytes, const ChunkRef& chunk, const char* what,
                              const std::string& owner, bool quiet) {
  const uint32_t end = std::min(chunk.end, in.size());
  const uint32_t cursor = in.cursor();
  const uint32_t fits = cursor < end ? (end - cursor) / recordBytes : 0;
  if (count <= fits) return count;
  if (!quiet) warn(std::string(what) + " of \"" + owner + "\" claims " + std::to_string(count) + " entries, its chunk holds " +
       std::to_string(fits));
  return fits;
}

const Material* ModelParse::materialNamed(const std::string& name) const {
  const auto it = materialIndex.find(name);
  return it == materialIndex.end() ? nullptr : &model.materials[it->second];
}

bool ModelParse::hasMeshNamed(const std::string& name) const { return meshIndex.count(name) != 0; }

bool parseModel(ModelParse& parse) { return readModelRecords(parse) && postProcess(parse); }

bool readModelRecords(ModelParse& parse) {
  ChunkReader& in = parse.in;
  if (in.size() < 6) {
    parse.report.error =
        parse.source + ": too short for a 3DS file (" + std::to_string(in.size()) + " bytes)";
    return false;
  }
  in.seek(0);
  const ChunkRef main = in.readChunkHeader();
  if (main.id != chunk_id::kMain) {
    parse.report.error = parse.source + ": not a 3DS file (first chunk " + hex4(main.id) + ", expected 0x4D4D)";
    return false;
  }
  ChunkRef editor{chunk_id::kEditor};
  in.seek(main.start);
  if (!in.findChunk(editor, main)) {
    parse.report.error = parse.source + ": no editor data (chunk 0x3D3D) in the main chunk";
    return false;
  }

  materialPass(parse, editor);
  objectPass(parse, editor);
  nodePass(parse, main);
  return true;
}
