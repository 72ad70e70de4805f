#pragma once
// A model read from a 3D Studio (.3ds) file: a chunked little-endian binary
// tree turned into meshes, materials, lights, cameras and animated object
// nodes, then post-processed (baked key-frame tables, local-space vertices,
// normals and tangents).
//
// Bad input never crashes, hangs or allocates without bound: reads past the
// end of the data yield zeros, counts are cut to the records their chunk
// holds, and a load that cannot go on returns false with a message in
// diagnostics.error. See the notes beside each reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "model3ds/keyframes.h"
#include "model3ds/matrix4.h"
#include "model3ds/records.h"

// A located chunk. start is the first byte after the 6-byte header, end is
// start + length - 6 in unsigned 32-bit arithmetic: where the next sibling
// begins. A chunk whose length is below 6 (or whose end wraps) has end < start.
struct ChunkRef {
  uint32_t id = 0;
  uint32_t start = 0;
  uint32_t end = 0;
};

// Abstract base of a loaded model.
class Model {
 public:
  ObjectNode currentNode;              // the node being read from the key-frame data
  std::vector<ObjectNode> nodes;       // one per object-node chunk, file order
  uint32_t frameCount = 0;             // frames in every baked table
  std::vector<ModelCamera> cameras;
  std::vector<ModelLight> lights;
  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  int32_t normalMode = 2;              // 1: smooth normals only; 2: split + tangents
  char objectName[100] = {};           // name of the named object being read

  Model() = default;
  virtual ~Model();
  virtual bool load(const char* path) = 0;
  // Empties meshes, lights and materials and sets normalMode to 2. Nodes,
  // cameras, frameCount and currentNode stay as they are.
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
  // Whether a load runs the post-processing after reading the records (the
  // baked tables, local-space vertices, normals and tangents). Off, a load
  // leaves the records as the file gives them: for tools and fuzzing that
  // look at the reading alone.
  bool postProcessing = true;

  // ---- Parsing steps. Public so tests can drive each one on small inputs;
  // ---- they work on data/size/cursor, which loadFromMemory sets.

  // Cursor operations. A read of n bytes succeeds when n <= size - cursor: it
  // takes the value little-endian and advances; otherwise it yields 0 and the
  // cursor stays.
  void seek(uint32_t offset);              // clamps to size
  uint8_t readU8();
  int16_t readS16();
  uint16_t readU16();
  uint32_t readU32();
  float readF32();
  void skip(uint32_t n);                   // advances only when n bytes remain
  uint32_t remaining() const { return cursor <= size ? size - cursor : 0; }
  // Reads a zero-terminated string: stores at most limit - 1 characters into
  // dst (always terminated) and returns how many. A longer string is read on
  // through its zero, so what follows it is read correctly; no byte at or
  // beyond stopAt is consumed.
  uint32_t readString(char* dst, uint32_t limit, uint32_t stopAt = UINT32_MAX);

  ChunkRef readChunkHeader();
  // Searches the chunk at the cursor and its following siblings for wanted.id,
  // within parent. On success fills wanted.start/end and leaves the cursor at
  // wanted.start. A chunk whose length is below 6 ends the search.
  bool findChunk(ChunkRef& wanted, const ChunkRef& parent);
  // Visits the chunk at the cursor and its following siblings while each lies
  // within parent, seeking to each one's end after the visit. The handler may
  // return false to stop the walk. A chunk whose length is below 6 ends it.
  template <typename Handler>
  void forEachChild(const ChunkRef& parent, Handler&& handle);

  ColourRgb readColour(const ChunkRef& chunk);
  float readPercent(const ChunkRef& chunk);

  // The passes over data[0, size) in order (materials, named objects,
  // key-frame nodes) and the post-processing. False, with diagnostics.error,
  // when there is no main or editor chunk or the tables would be too large.
  bool parse();

  void readMaterial(const ChunkRef& chunk);
  void readTextureMap(const ChunkRef& chunk, TextureMap& target);
  void readMesh(const ChunkRef& chunk);
  void readFaces(const ChunkRef& chunk, Mesh& mesh);
  void readLight(const ChunkRef& chunk);
  void readCamera(const ChunkRef& chunk);

  void readObjectNode(const ChunkRef& chunk);
  uint32_t readKeyHeader();
  void applyFrameCountRule(uint32_t trackFrames);
  void bakeRotations(ObjectNode& node);
  void bakePositions(ObjectNode& node);
  void toLocalSpace(Mesh& mesh, ObjectNode& node);
  // Returns false when the split had to stop at kMaxVertices vertices.
  bool computeNormals(Mesh& mesh, bool split);
  void computeTangents(Mesh& mesh);

  const uint8_t* data = nullptr;  // the input during a load; nullptr outside one
  uint32_t size = 0;              // bytes in data; 0 outside a load
  uint32_t cursor = 0;            // read offset into data

 private:
  bool take(uint32_t n, uint32_t& value);
  bool parseBuffer(const uint8_t* bytes, size_t length, const std::string& name);
  bool parsePasses();
  bool postProcess();
  void warn(const std::string& text);
  // A count read from the file, believed only as far as whole records of
  // recordBytes fit between the cursor and the end of chunk (and of the
  // data), so that no count reserves memory the data cannot fill.
  uint32_t fitCount(uint32_t count, uint32_t recordBytes, const ChunkRef& chunk, const char* what,
                    const std::string& owner);
  // Name look-ups used while parsing: hashed, so a file with many groups or
  // nodes costs linear time. Fall back to the linear search outside a parse.
  const Material* materialNamed(const std::string& name) const;
  bool hasMeshNamed(const std::string& name) const;
  void readTrackKeys(const ChunkRef& track, const ChunkRef& node, bool rotation, const std::string& owner);

  struct NameIndex;                 // hashed names, alive during parse() only
  NameIndex* index_ = nullptr;
  std::string sourceName_ = "<memory>";  // names the input in messages
};

template <typename Handler>
void Model3ds::forEachChild(const ChunkRef& parent, Handler&& handle) {
  uint32_t headerAt = cursor;
  ChunkRef h = readChunkHeader();
  while (h.end >= h.start && h.end <= parent.end) {
    if constexpr (std::is_same_v<decltype(handle(h)), bool>) {
      if (!handle(h)) return;
    } else {
      handle(h);
    }
    seek(h.end);
    // The cursor must move on, or a malformed length would revisit a chunk for ever.
    if (h.end >= parent.end || cursor <= headerAt) return;
    headerAt = cursor;
    h = readChunkHeader();
  }
}
