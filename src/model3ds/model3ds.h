#pragma once
// A model read from a 3D Studio (.3ds) file: a chunked little-endian binary
// tree turned into meshes, materials, lights, cameras and animated object
// nodes, then post-processed (baked key-frame tables, local-space vertices,
// normals and tangents).
//
// Bad input never crashes, hangs or allocates without bound: reads past the
// end of the data yield zeros, counts are cut to the records their chunk
// holds, and a load that cannot go on returns false with a message in
// diagnostics.error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model3ds/keyframes.h"
#include "model3ds/records.h"

// Abstract base of a loaded model.
class Model {
 public:
  std::vector<ObjectNode> nodes;       // one per object-node chunk, file order
  uint32_t frameCount = 0;             // frames in every baked table
  std::vector<ModelCamera> cameras;
  std::vector<ModelLight> lights;
  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  int32_t normalMode = 2;              // 1: smooth normals only; 2: split + tangents
  std::vector<SceneNode> sceneNodes;   // every key-frame node as read, file order

  Model() = default;
  virtual ~Model();
  virtual bool load(const char* path) = 0;
  // Empties meshes, lights and materials and sets normalMode to 2. Nodes,
  // cameras and frameCount stay as they are.
  virtual void reset();

  // The first material / mesh whose name equals name exactly, or nullptr.
  const Material* findMaterial(const std::string& name) const;
  const Mesh* findMesh(const std::string& name) const;
};

// What a load met besides the model itself: the reason for a failure, the
// repairs made to bad data, and the vertex counts as read before the split.
struct LoadReport {
  std::string error;                    // empty after a successful load
  std::vector<std::string> warnings;    // one line per repair, in the order met
  std::vector<uint32_t> verticesAsRead; // per mesh: vertex count before post-processing
  // Per node, file order: its position and rotation keys as read (the
  // baking empties the key lists).
  struct NodeKeys {
    uint32_t position = 0;
    uint32_t rotation = 0;
  };
  std::vector<NodeKeys> keysAsRead;
  // The key-frame segment the file declares (the frames its animation runs
  // over), when it has one; the baked tables do not depend on it.
  bool hasSegment = false;
  uint32_t segmentStart = 0;
  uint32_t segmentEnd = 0;
};

class Model3ds : public Model {
 public:
  // Longest input accepted: sizes and offsets are 32-bit.
  static constexpr uint64_t kMaxInputSize = 0xFFFFFFFFu;
  // The baked tables of all paired nodes together may hold at most this many
  // node-frames (7 floats each, about 117 MB); a file asking for more is refused.
  static constexpr uint64_t kMaxNodeFrames = uint64_t{1} << 22;
  // Corner indices are 16-bit: a mesh holds at most this many vertices.
  static constexpr uint32_t kMaxVertices = 65536;

  Model3ds() = default;
  Model3ds(const Model3ds&) = delete;
  Model3ds& operator=(const Model3ds&) = delete;
  ~Model3ds() override;

  // Reads the whole file with one read into one buffer and parses it. On
  // failure returns false with diagnostics.error naming the file and the fault.
  // An unopenable, empty or unreadable file leaves the model unchanged.
  bool load(const char* path) override;
  // The same for bytes already in memory; name is used in messages only.
  bool loadFromMemory(const uint8_t* bytes, size_t length, const char* name = "<memory>");

  LoadReport diagnostics;

 private:
  bool parseBuffer(const uint8_t* bytes, size_t length, const std::string& name);
};
